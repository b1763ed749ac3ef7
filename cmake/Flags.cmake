# Compiler settings for the project's own targets (the dependencies keep theirs).
set(CMAKE_C_FLAGS_DEBUG "-O0")
set(CMAKE_CXX_FLAGS_DEBUG "-O0")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2")
set(CMAKE_C_FLAGS_RELEASE "-O2")
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

# dbghelp names functions from DWARF 4 only, and the crash report needs names in every build.
add_compile_options(-gdwarf-4)

if(WIN32)
  # With the default 512-byte file alignment the loader cannot map the image and
  # copies it whole into private memory, debug information included (23 MB for the
  # game); page-aligned sections are mapped from the file and shared.
  add_link_options(-Wl,--file-alignment=4096)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                          _WIN32_WINNT=0x0601 __USE_MINGW_ANSI_STDIO=1)
endif()

# Warnings for own code: applied per target through orvu_project_target().
set(ORVU_WARNINGS -Wall -Wextra)
if(ORVU_WERROR)
  list(APPEND ORVU_WARNINGS -Werror)
endif()

function(orvu_project_target target)
  target_compile_options(${target} PRIVATE ${ORVU_WARNINGS})
endfunction()

# The program folder: the game, the engine's sample programs and the content
# packages sit together in <build>/bin, as they do when installed.
set(ORVU_PROGRAM_DIR ${PROJECT_BINARY_DIR}/bin)
function(orvu_program target)
  orvu_project_target(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORVU_PROGRAM_DIR})
endfunction()
