# Cross compiling for 64-bit Windows with Debian's MinGW-w64 compilers (the
# POSIX-threads flavour: std::thread and std::mutex need it).
#
#   cmake -S . -B build-windows/program -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DODV_WINDOWS_PREFIXES="<Qt for MinGW>;<Qwt and KissFFT for MinGW>"
#
# scripts/build-windows.sh builds those prefixes and calls this.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ODV_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ODV_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ODV_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${ODV_MINGW_HOST}-windres)

# Libraries and headers come from the MinGW system folder and the prefixes
# built for Windows, never from the Linux system; programs (moc, uic, rcc,
# lrelease) are the Linux ones.
set(ODV_WINDOWS_PREFIXES "" CACHE STRING "Prefixes of the libraries built for Windows (Qt, Qwt, KissFFT)")
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ODV_MINGW_HOST} ${ODV_WINDOWS_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${ODV_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools built here run under Wine.
find_program(ODV_WINE NAMES wine)
if(ODV_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ODV_WINE})
endif()
