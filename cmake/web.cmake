# The browser build (emcmake cmake ...): the program compiled to WebAssembly with the web host, and
# the static site around it in ${CMAKE_BINARY_DIR}/site: index.html, the page's script and style,
# colvanta.js and colvanta.wasm, the web app manifest, the service worker and the icons.
set(COLVANTA_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform/host/web)
set(COLVANTA_SITE_DIR ${CMAKE_BINARY_DIR}/site)

colvanta_layer(colvanta_web platform/host/web)
target_link_libraries(colvanta_web PUBLIC colvanta_platform)

target_link_libraries(colvanta PRIVATE colvanta_web)
target_compile_definitions(colvanta PRIVATE COLVANTA_HAVE_WEB_HOST=1)
# Asyncify lets the program's blocking waits (the message loop, the dialogs' nested loops, Sleep)
# hand control back to the browser; its stack keeps every frame of the deepest nesting.
# Static data starts above 64 KiB: the handset's calls take a number below that in place of a name
# (a resource or class number), so no string may live there.
target_link_options(colvanta PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072 -sGLOBAL_BASE=1048576
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  --pre-js ${COLVANTA_WEB_DIR}/web_host_pre.js)
set_property(TARGET colvanta APPEND PROPERTY LINK_DEPENDS ${COLVANTA_WEB_DIR}/web_host_pre.js)
set_target_properties(colvanta PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${COLVANTA_SITE_DIR})

# The page's own files, and the icons the asset generator drew.
set(site_sources index.html colvanta.css colvanta-page.js manifest.webmanifest)
set(site_outputs "")
foreach(file IN LISTS site_sources)
  add_custom_command(OUTPUT ${COLVANTA_SITE_DIR}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${COLVANTA_WEB_DIR}/site/${file} ${COLVANTA_SITE_DIR}/${file}
                     DEPENDS ${COLVANTA_WEB_DIR}/site/${file})
  list(APPEND site_outputs ${COLVANTA_SITE_DIR}/${file})
endforeach()
# The whole dialog font, which the program (carrying only part of it) fetches when a name needs it.
add_custom_command(OUTPUT ${COLVANTA_SITE_DIR}/dialog-font.ttf
                   COMMAND ${CMAKE_COMMAND} -E copy ${COLVANTA_DIALOG_FONT} ${COLVANTA_SITE_DIR}/dialog-font.ttf
                   DEPENDS ${COLVANTA_DIALOG_FONT})
list(APPEND site_outputs ${COLVANTA_SITE_DIR}/dialog-font.ttf)
# The manifest's icons and screenshots, as tools/ drew them.
foreach(file icon-192.png icon-512.png icon-maskable-512.png screenshot-narrow.png screenshot-wide.png)
  add_custom_command(OUTPUT ${COLVANTA_SITE_DIR}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/res/web/${file} ${COLVANTA_SITE_DIR}/${file}
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/res/web/${file})
  list(APPEND site_outputs ${COLVANTA_SITE_DIR}/${file})
endforeach()

# The page's key codes, event numbers, screen size and home folder, written from the program's own
# headers by a small program the build runs under node, as everything here is built for it (named
# here: the emulator emcmake passes carries a flag today's node refuses).
find_program(COLVANTA_BUILD_NODE NAMES nodejs node REQUIRED)
add_executable(colvanta_page_constants ${COLVANTA_WEB_DIR}/generate/page_constants.cpp)
target_include_directories(colvanta_page_constants PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(colvanta_page_constants PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
add_custom_command(OUTPUT ${COLVANTA_SITE_DIR}/colvanta-handset.js
                   COMMAND ${COLVANTA_BUILD_NODE} $<TARGET_FILE:colvanta_page_constants>
                           ${COLVANTA_SITE_DIR}/colvanta-handset.js
                   DEPENDS colvanta_page_constants)
list(APPEND site_outputs ${COLVANTA_SITE_DIR}/colvanta-handset.js)

# The service worker names its cache after a digest of everything it keeps; every file is also
# written compressed beside itself (brotli and gzip, Debian's tools), for the server to send.
find_program(COLVANTA_BROTLI brotli)
find_program(COLVANTA_GZIP gzip)
if(NOT COLVANTA_BROTLI OR NOT COLVANTA_GZIP)
  message(FATAL_ERROR "brotli and gzip compress the site (install brotli; ./setup.sh web does)")
endif()
add_custom_command(OUTPUT ${COLVANTA_SITE_DIR}/sw.js
                   COMMAND ${CMAKE_COMMAND} -DSITE=${COLVANTA_SITE_DIR} -DTEMPLATE=${COLVANTA_WEB_DIR}/site/sw.js.in
                           -DBROTLI=${COLVANTA_BROTLI} -DGZIP=${COLVANTA_GZIP}
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_service_worker.cmake
                   DEPENDS colvanta ${site_outputs} ${COLVANTA_WEB_DIR}/site/sw.js.in
                           ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_service_worker.cmake)
add_custom_target(colvanta_site ALL DEPENDS ${COLVANTA_SITE_DIR}/sw.js)
