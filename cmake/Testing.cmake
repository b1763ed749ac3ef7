# orvu_add_test(<name> SOURCES ... [LIBS ...] [OWN_DISPLAY] [LOCK resource] [TIMEOUT s])
# A GoogleTest executable, discovered by CTest when the tests run (under Wine for
# the Windows build: discovery at build time would need Wine in the build).
# OWN_DISPLAY: its tests open windows, take the focus and the pointer, so each runs
# in a Wine environment of its own (a nested tools/wine-env: prefix, display and
# desktop), side by side with the rest rather than alone on the run's display.
# LOCK: its tests share one resource (a file the device writes): one at a time.
include(GoogleTest)

# The main of the test programs: GoogleTest's own natively; on Windows one that also
# lets no thread be starting when the process ends (tests/support/TestMainWin32.cpp).
if(WIN32 AND TARGET deps::gtest)
  add_library(orvu_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestMainWin32.cpp)
  orvu_project_target(orvu_test_main)
  target_link_libraries(orvu_test_main PUBLIC deps::gtest)
  set(ORVU_TEST_MAIN orvu_test_main)
else()
  set(ORVU_TEST_MAIN deps::gtest)
endif()

function(orvu_add_test name)
  cmake_parse_arguments(ARG "OWN_DISPLAY;WIN32_ONLY" "TIMEOUT;LOCK" "SOURCES;LIBS" ${ARGN})
  if(ARG_WIN32_ONLY AND NOT WIN32)
    return()
  endif()
  if(NOT TARGET deps::gtest)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  orvu_project_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kavrion ${ORVU_TEST_MAIN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  orvu_test_paths(${name})
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_OWN_DISPLAY)
    orvu_own_wine_environment(${name})
  endif()
  if(ARG_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${props})
endfunction()

# orvu_own_wine_environment(<target>): every run of the target's tests in a Wine
# environment of its own (tools/wine-own). Natively there is no shared display
# to keep apart, so nothing changes there.
function(orvu_own_wine_environment target)
  if(WIN32)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/tools/wine-own)
  endif()
endfunction()
# The command prefix that gives a test's program a Wine environment of its own.
set(ORVU_OWN_WINE_ENV ${PROJECT_SOURCE_DIR}/tools/wine-env)

# Paths a test program may use, as the program sees them: under Wine the Unix
# file system is drive Z:.
function(orvu_test_paths target)
  if(WIN32)
    set(prefix "Z:")
  else()
    set(prefix "")
  endif()
  target_compile_definitions(${target} PRIVATE
    ORVU_TEST_SOURCE_DIR="${prefix}${PROJECT_SOURCE_DIR}"
    ORVU_TEST_BINARY_DIR="${prefix}${CMAKE_CURRENT_BINARY_DIR}"
    ORVU_BUILD_DIR="${prefix}${PROJECT_BINARY_DIR}")
endfunction()

# orvu_add_host_test(<name> COMMAND ... [WORKING_DIRECTORY dir] [TIMEOUT s])
# A test of a host tool (Python, no Wine). Its result does not depend on the build,
# so it is registered in the Windows build only, the one tools/test always runs.
function(orvu_add_host_test name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# orvu_add_e2e_cases(<prefix> SCRIPT <tools/e2e script> PROGRAM <exe> CASES ...
#                    [TIMEOUT s] [OUT dir] [ENVIRONMENT var=value ...])
# End-to-end cases <prefix>.<case>: the script drives the program under Wine on an
# Xvfb display, with a pointer, a keyboard focus and a prefix (so a profile folder)
# of each case's own (a nested tools/wine-env), so cases run side by side. Each
# counts as ORVU_E2E_PROCESSORS of ctest's -j: a game under the software rasteriser
# keeps several cores busy, and a starved one misses the moments it is judged at.
# Artifacts go to OUT/<case> (default: e2e/<last part of prefix> in the current
# binary folder), so two scripts' cases of one name never share a folder.
set(ORVU_E2E_PROCESSORS 4 CACHE STRING "ctest processors an end-to-end case counts as")
function(orvu_add_e2e_cases prefix)
  cmake_parse_arguments(ARG "" "SCRIPT;PROGRAM;TIMEOUT;OUT" "CASES;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_OUT)
    string(REGEX REPLACE "^.*\\." "" area "${prefix}")
    set(ARG_OUT ${CMAKE_CURRENT_BINARY_DIR}/e2e/${area})
  endif()
  foreach(case IN LISTS ARG_CASES)
    add_test(NAME ${prefix}.${case}
      COMMAND ${PROJECT_SOURCE_DIR}/tools/wine-env /usr/bin/python3
              ${PROJECT_SOURCE_DIR}/tools/e2e/${ARG_SCRIPT} ${ARG_PROGRAM} ${case} ${ARG_OUT})
    # The software rasteriser draws with as many threads as the case counts as.
    set(environment LP_NUM_THREADS=${ORVU_E2E_PROCESSORS} ${ARG_ENVIRONMENT})
    # The longest tests of a run start first (a fresh build has no measured costs
    # yet; the time limit stands for them), the short ones fill the cores beside.
    set_tests_properties(${prefix}.${case} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
      COST ${ARG_TIMEOUT} PROCESSORS ${ORVU_E2E_PROCESSORS} ENVIRONMENT "${environment}")
  endforeach()
endfunction()
