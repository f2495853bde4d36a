# cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P web_service_worker.cmake: writes DIR/sw.js with the
# digest of the site's files in its cache name.
file(GLOB files ${SITE}/*)
list(REMOVE_ITEM files ${SITE}/sw.js)
list(SORT files)
set(digests "")
foreach(file IN LISTS files)
  file(SHA256 ${file} digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 COLVANTA_SITE_DIGEST "${digests}")
string(SUBSTRING ${COLVANTA_SITE_DIGEST} 0 16 COLVANTA_SITE_DIGEST)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
