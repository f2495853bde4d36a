# Compiles the dialog text font into the program, so that no font file is needed at run time.
# The font is taken from the build machine's system fonts (Debian: fonts-dejavu-core).
set(COLVANTA_DIALOG_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "TrueType font compiled into the program for dialog text")
if(NOT EXISTS ${COLVANTA_DIALOG_FONT})
  message(FATAL_ERROR "The dialog font ${COLVANTA_DIALOG_FONT} is missing (install fonts-dejavu-core)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/incbin.cmake)
set(font_asm "")
colvanta_incbin(font_asm COLVANTA_DIALOG_FONT COLVANTA_DIALOG_FONT_END ${COLVANTA_DIALOG_FONT})
colvanta_incbin_end(font_asm)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/dialog_font.S CONTENT "${font_asm}")
add_library(colvanta_dialog_font STATIC ${CMAKE_CURRENT_BINARY_DIR}/generated/dialog_font.S)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/generated/dialog_font.S PROPERTIES OBJECT_DEPENDS
                            ${COLVANTA_DIALOG_FONT})
