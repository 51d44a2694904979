# Cross-compiling for Windows x86-64 with Debian's MinGW-w64 (the -posix compilers: std::thread
# and std::mutex need the winpthreads model). The Qt kit for Windows is added to the search roots
# by whoever configures (CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(kelvaro_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kelvaro_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kelvaro_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${kelvaro_mingw}-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${kelvaro_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
