# Compiles the dialog text font into the program, so that no font file is needed at run time.
# The font is taken from the build machine's system fonts (Debian: fonts-dejavu-core).
set(COLVANTA_DIALOG_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "TrueType font compiled into the program for dialog text")
if(NOT EXISTS ${COLVANTA_DIALOG_FONT})
  message(FATAL_ERROR "The dialog font ${COLVANTA_DIALOG_FONT} is missing (install fonts-dejavu-core)")
endif()

# The browser's program carries only the part of the font its dialogs and most names need, cut by
# fontTools' pyftsubset (Debian: fonttools); the page fetches the whole font when a name needs
# more. The desktop program keeps the whole font; its build cuts the part too, for the tests.
find_program(COLVANTA_PYFTSUBSET pyftsubset)
set(COLVANTA_DIALOG_FONT_PART ${CMAKE_CURRENT_BINARY_DIR}/generated/dialog-font-part.ttf)
if(COLVANTA_PYFTSUBSET)
  file(GLOB font_texts ${CMAKE_CURRENT_SOURCE_DIR}/res/*.txt)
  add_custom_command(OUTPUT ${COLVANTA_DIALOG_FONT_PART}
                     COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/dialog_font_subset.py --font ${COLVANTA_DIALOG_FONT}
                             --output ${COLVANTA_DIALOG_FONT_PART} --pyftsubset ${COLVANTA_PYFTSUBSET} ${font_texts}
                     DEPENDS ${COLVANTA_DIALOG_FONT} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/dialog_font_subset.py
                             ${font_texts})
  add_custom_target(colvanta_dialog_font_part DEPENDS ${COLVANTA_DIALOG_FONT_PART})
elseif(EMSCRIPTEN)
  message(FATAL_ERROR "pyftsubset cuts the browser's dialog font (install fonttools; ./setup.sh web does)")
endif()
if(EMSCRIPTEN)
  set(embedded_font ${COLVANTA_DIALOG_FONT_PART})
else()
  set(embedded_font ${COLVANTA_DIALOG_FONT})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/incbin.cmake)
set(font_asm "")
colvanta_incbin(font_asm COLVANTA_DIALOG_FONT COLVANTA_DIALOG_FONT_END ${embedded_font})
colvanta_incbin_end(font_asm)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/dialog_font.S CONTENT "${font_asm}")
add_library(colvanta_dialog_font STATIC ${CMAKE_CURRENT_BINARY_DIR}/generated/dialog_font.S)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/generated/dialog_font.S PROPERTIES OBJECT_DEPENDS
                            ${embedded_font})
if(EMSCRIPTEN)
  add_dependencies(colvanta_dialog_font colvanta_dialog_font_part)
endif()
