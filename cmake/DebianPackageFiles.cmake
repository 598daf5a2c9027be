cmake_minimum_required(VERSION 3.25)
# Run by CPack after the files are staged and before they are packed: what
# Debian wants of every package beyond the installed files (a compressed
# manual page, a changelog in Debian's form, a copyright file).
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(manual "${staged}/${CPACK_DRAVENIX_MANDIR}/man6/dravenix.6")
set(doc "${staged}/${CPACK_DRAVENIX_DOCDIR}")
if(NOT EXISTS "${manual}" OR NOT IS_DIRECTORY "${doc}")
  message(FATAL_ERROR "the staged files in ${staged} lack the manual page or the documentation folder")
endif()

# gzip -9n: no name or time stamp inside, so the package is reproducible.
function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

compress("${manual}")

execute_process(COMMAND date -u -R -d "${CPACK_DRAVENIX_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "date could not read ${CPACK_DRAVENIX_RELEASE_DATE}")
endif()
file(WRITE "${doc}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${CPACK_PACKAGE_VERSION}; CHANGELOG.md says what changed.\n\n"
  " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${release_time}\n")
compress("${doc}/changelog")

# The licence in Debian's machine-readable form, where MIT is called Expat.
file(READ "${CPACK_RESOURCE_FILE_LICENSE}" licence)
string(FIND "${licence}" "Permission is hereby granted" start)
if(start LESS 0)
  message(FATAL_ERROR "${CPACK_RESOURCE_FILE_LICENSE} is not the MIT licence this script expects")
endif()
string(SUBSTRING "${licence}" ${start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
# Continuation lines start with a blank; an empty one is written " .".
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text " ${licence_text}")
string(SUBSTRING "${CPACK_DRAVENIX_RELEASE_DATE}" 0 4 year)
file(WRITE "${doc}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${CPACK_PACKAGE_NAME}\n\n"
  "Files: *\n"
  "Copyright: ${year} ${CPACK_PACKAGE_VENDOR}\n"
  "License: Expat\n"
  "${licence_text}\n")
