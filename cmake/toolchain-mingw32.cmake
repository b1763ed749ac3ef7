# 32-bit Windows with mingw-w64 and POSIX threads.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORVU_TARGET_TRIPLE i686-w64-mingw32)

set(CMAKE_C_COMPILER   ${ORVU_TARGET_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVU_TARGET_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${ORVU_TARGET_TRIPLE}-windres)
set(CMAKE_AR           ${ORVU_TARGET_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       ${ORVU_TARGET_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

set(ORVU_SYSROOT /usr/${ORVU_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${ORVU_SYSROOT})
if(ORVU_DEPS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ORVU_DEPS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test executables run under Wine; tools/wine-env prepares the prefix and display.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)

# x87 excess precision would make float results depend on register spills.
set(CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
