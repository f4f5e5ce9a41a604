# Cross-building the Windows program on Debian with MinGW-w64: the posix
# thread-model compilers (the win32 ones have no std::thread), the libraries
# built into TAVEK_WINDOWS_PREFIX by dist/windows/build_libraries.sh, and
# wine to run what the build runs (the art tool, the tests' discovery).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVEK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVEK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVEK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVEK_MINGW}-windres)
set(CMAKE_AR ${TAVEK_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TAVEK_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT TAVEK_WINDOWS_PREFIX)
  set(TAVEK_WINDOWS_PREFIX $ENV{TAVEK_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TAVEK_MINGW} ${TAVEK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's and MinGW's own .pc files (zlib's), never
# the machine's.
if(TAVEK_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${TAVEK_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${TAVEK_MINGW}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

find_program(TAVEK_WINE wine)
if(TAVEK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh ${TAVEK_WINE})
endif()
