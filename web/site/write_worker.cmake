# Writes the site's service worker from its template: the files it keeps,
# and a version named for their contents, so that any change to the site
# makes a new worker and a new cache.
#   cmake -DSITE=folder -DTEMPLATE=sw.js.in -DFILES="a;b" -P write_worker.cmake
set(sums "")
set(names "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND sums "${file} ${sum}\n")
  list(APPEND names "'${file}'")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 DRAVENIX_SITE_VERSION)
list(JOIN names ", " DRAVENIX_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
