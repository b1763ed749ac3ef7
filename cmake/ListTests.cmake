# cmake -DINCLUDE=<a test program's *_include.cmake> -P cmake/ListTests.cmake
# Lists one test program's tests into its CTest file, as reading the build folder
# (ctest -N) does for every program one after another: tools/test lists several
# programs at once this way. Only the listing runs here; registering the tests is
# left to ctest.
# GoogleTest's listing module, included in script mode, would list a program named
# on the command line: here it only defines its function.
unset(CMAKE_SCRIPT_MODE_FILE)
function(add_test)
endfunction()
function(set_tests_properties)
endfunction()
include("${INCLUDE}")
