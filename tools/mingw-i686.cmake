# Cross-building for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686-win32):
#   PKG_CONFIG_LIBDIR=<prefix>/lib/pkgconfig cmake -S . -B <dir> -DCMAKE_TOOLCHAIN_FILE=tools/mingw-i686.cmake
# where <prefix> holds the Windows builds of the libraries (tools/platform-win32.sh makes it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
