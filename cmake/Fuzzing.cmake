# The fuzz build (ORVU_FUZZ=ON; tools/fuzz configures it natively with clang in
# build-fuzz/): the engine and one libFuzzer program per file reader, all built
# with libFuzzer's coverage and the address and undefined-behaviour sanitizers.
option(ORVU_FUZZ "Build the fuzz targets (native clang with libFuzzer)" OFF)

if(ORVU_FUZZ)
  if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORVU_FUZZ needs a native clang build: use tools/fuzz")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # <build>/fuzz/<name>/ holds a target's program, its seeds (remade by every build),
  # the corpus entries its runs add and the crash inputs they find.
  set(ORVU_FUZZ_DIR ${PROJECT_BINARY_DIR}/fuzz)
  add_custom_target(fuzz)
endif()

# orvu_add_fuzz_target(<name> SOURCES ... [SEEDS path ...] [DICT file] [DEPENDS target ...])
# The fuzz program fuzz_<name> for one file format. SEEDS are files, folders or glob
# patterns ("*", "**" for any depth), expanded when the build copies them into the
# target's seeds/ (so they may name files the build makes; DEPENDS names the targets
# that make them); the inputs of earlier findings in regressions/<name>/ beside the
# calling file join them, so every run replays them. DICT is the format's libFuzzer
# dictionary (relative to the calling folder). The target joins the list tools/fuzz
# runs.
function(orvu_add_fuzz_target name)
  if(NOT ORVU_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DICT" "SOURCES;SEEDS;DEPENDS" ${ARGN})
  set(dir ${ORVU_FUZZ_DIR}/${name})
  set(target fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  orvu_project_target(${target})
  target_link_libraries(${target} PRIVATE kavrion)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests
                                               ${PROJECT_SOURCE_DIR}/tests/fuzz)
  orvu_test_paths(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})

  add_custom_target(${target}_seeds
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/fuzz/make_fuzz_seeds.py collect
            ${dir}/seeds ${ARG_SEEDS} ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name}
    COMMENT "Collecting the seeds of ${target}"
    VERBATIM)
  if(ARG_DEPENDS)
    add_dependencies(${target}_seeds ${ARG_DEPENDS})
  endif()
  add_dependencies(fuzz ${target} ${target}_seeds)

  set(dict "-")
  if(ARG_DICT)
    get_filename_component(dict ${ARG_DICT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set_property(GLOBAL APPEND PROPERTY ORVU_FUZZ_TARGETS "${name}\t$<TARGET_FILE:${target}>\t${dir}\t${dict}")
endfunction()

# <build>/fuzz/targets.txt: one line per target (name, program, folder, dictionary)
# for tools/fuzz, written once every folder has declared its targets.
function(orvu_write_fuzz_list)
  get_property(lines GLOBAL PROPERTY ORVU_FUZZ_TARGETS)
  string(REPLACE ";" "\n" text "${lines}")
  file(GENERATE OUTPUT ${ORVU_FUZZ_DIR}/targets.txt CONTENT "${text}\n")
endfunction()
if(ORVU_FUZZ)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL orvu_write_fuzz_list)
endif()
