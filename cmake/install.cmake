# Installation: the program, its window host's module, its desktop entry, its icons, its AppStream metadata and its manual
# page, where a desktop and man find them (cmake --install BUILD [--prefix DIR]). The Debian
# package installs the same files, with the program in games/ (-DCMAKE_INSTALL_BINDIR=games).
include(GNUInstallDirs)

install(TARGETS colvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window host's module, a private one: where the program looks for it (see CMakeLists.txt).
if(TARGET colvanta_sdl_module)
  install(TARGETS colvanta_sdl_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/colvanta)
endif()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/platform/host/sdl/colvanta.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/platform/host/sdl/org.example.colvanta.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual page with the project's version in its title line.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/docs/colvanta.6 ${CMAKE_CURRENT_BINARY_DIR}/colvanta.6 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/colvanta.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon theme's pictures of the program icon, drawn by the generator at each size.
foreach(size 16 32 48 64 128 256 512)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/res/app-icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME colvanta.png)
endforeach()
