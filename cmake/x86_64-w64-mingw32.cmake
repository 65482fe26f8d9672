# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers, the
# variant with POSIX threads (Qt needs std::thread and std::mutex).
# Used for Qt itself (scripts/windows-qt) and for the game (scripts/windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OMBRASTRO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OMBRASTRO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMBRASTRO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OMBRASTRO_MINGW_TRIPLE}-windres)
# pkg-config of the target, so that no library of the build machine is
# found through the host's .pc files.
set(PKG_CONFIG_EXECUTABLE ${OMBRASTRO_MINGW_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config of the target")

# Libraries, headers and CMake packages come from the target's tree (and
# from what the caller adds to CMAKE_FIND_ROOT_PATH, Qt's prefix); programs
# run on the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${OMBRASTRO_MINGW_TRIPLE})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
