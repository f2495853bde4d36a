# cmake -DSITE=DIR -DTEMPLATE=sw.js.in -DBROTLI=... -DGZIP=... -P web_service_worker.cmake: writes
cmake_policy(SET CMP0057 NEW)
# DIR/sw.js with the site's files as the list it keeps and their digest in its cache name, so the
# two cannot differ; DIR/colvanta-site.js, which tells the page the same cache and the sizes of
# the files it fetches itself; then a .br and a .gz beside every file a server may send compressed.
file(GLOB files ${SITE}/*)
list(FILTER files EXCLUDE REGEX "/(sw\\.js|colvanta-site\\.js|.*\\.br|.*\\.gz)$")
list(SORT files)
# The page puts these in the cache itself as they come: itself under its own address, the program
# (fetched with a progress bar), the whole font (when a name needs it). The worker's install
# fetches the rest, which the page has mostly fetched already: the browser's own cache answers.
set(page_fetched index.html colvanta.js colvanta.wasm dialog-font.ttf)
set(digests "")
set(COLVANTA_SITE_FILES "'colvanta-site.js'")
set(program_sizes "")
foreach(file IN LISTS files)
  file(SHA256 ${file} digest)
  string(APPEND digests "${digest}\n")
  get_filename_component(name ${file} NAME)
  if(name MATCHES "^screenshot-")
    # Only a browser's offer to install the site shows these; it fetches them itself when it does.
    continue()
  elseif(name IN_LIST page_fetched)
    file(SIZE ${file} size)
    if(NOT name STREQUAL index.html)
      string(APPEND program_sizes "    '${name}': ${size},\n")
    endif()
  else()
    string(APPEND COLVANTA_SITE_FILES ", '${name}'")
  endif()
endforeach()
string(SHA256 COLVANTA_SITE_DIGEST "${digests}")
string(SUBSTRING ${COLVANTA_SITE_DIGEST} 0 16 COLVANTA_SITE_DIGEST)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
file(WRITE ${SITE}/colvanta-site.js
     "// Written by the build: the cache this build's service worker keeps, and the size of each file\n"
     "// the page fetches itself (before any compression), for its progress bar.\n"
     "'use strict';\n"
     "self.COLVANTA_SITE = {\n"
     "  cache: 'colvanta-${COLVANTA_SITE_DIGEST}',\n"
     "  sizes: {\n${program_sizes}  },\n"
     "};\n")

# Pictures are compressed already; the rest is sent as brotli or gzip where the browser takes it.
file(GLOB sent ${SITE}/*)
list(FILTER sent EXCLUDE REGEX "\\.(br|gz|png)$")
foreach(file IN LISTS sent)
  execute_process(COMMAND ${BROTLI} --force --best --output=${file}.br ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli could not compress ${file}")
  endif()
  execute_process(COMMAND ${GZIP} --force --best --no-name --keep ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endforeach()
