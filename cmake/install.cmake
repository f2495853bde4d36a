# Installation: the program, its desktop entry and its icon, where a desktop finds them
# (cmake --install BUILD [--prefix DIR]).
include(GNUInstallDirs)

install(TARGETS colvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/platform/host/sdl/colvanta.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The desktop wants a PNG; it is made from the program's own icon file at build time.
set(COLVANTA_ICON_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/res/icon-101.ico)
if(EXISTS ${COLVANTA_ICON_SOURCE})
  add_executable(colvanta_icon_to_png platform/host/sdl/tools/icon_to_png.cpp)
  target_link_libraries(colvanta_icon_to_png PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
  foreach(size 16 32)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/colvanta.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}
                       COMMAND colvanta_icon_to_png ${COLVANTA_ICON_SOURCE} ${size} ${png}
                       DEPENDS colvanta_icon_to_png ${COLVANTA_ICON_SOURCE}
                       COMMENT "Icon ${size}x${size} for the desktop")
    list(APPEND colvanta_icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(colvanta_icons ALL DEPENDS ${colvanta_icon_pngs})
else()
  message(STATUS "res/icon-101.ico is not there yet: no desktop icon is installed")
endif()
