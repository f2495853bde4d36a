# Assembler text that compiles a file's bytes into the program as NAME[], with END[] just past
# them (two zero bytes follow, so that text can be read as terminated). WebAssembly objects want
# each data symbol in a section of its own, with its size.
function(colvanta_incbin out name end file)
  if(EMSCRIPTEN)
    set(text "    .section .rodata.${name},\"\",@\n")
  else()
    set(text "    .section .rodata\n")
  endif()
  string(APPEND text "    .balign 16\n    .global ${name}\n    .global ${end}\n${name}:\n    .incbin \"${file}\"\n${end}:\n    .byte 0, 0\n")
  if(EMSCRIPTEN)
    string(APPEND text "    .size ${name}, ${end} - ${name}\n    .size ${end}, 2\n")
  endif()
  set(${out} "${${out}}${text}" PARENT_SCOPE)
endfunction()

# Closes the assembler text: ELF objects say that they need no executable stack.
function(colvanta_incbin_end out)
  if(NOT EMSCRIPTEN)
    set(${out} "${${out}}    .section .note.GNU-stack,\"\",@progbits\n" PARENT_SCOPE)
  endif()
endfunction()
