# Writes FILE.gz beside FILE, at gzip's best compression, for servers that
# send the precompressed file to a browser that takes gzip.
#   cmake -DFILE=path -P compress.cmake
file(ARCHIVE_CREATE OUTPUT ${FILE}.gz.part PATHS ${FILE} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
file(RENAME ${FILE}.gz.part ${FILE}.gz)
