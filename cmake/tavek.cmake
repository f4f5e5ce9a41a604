# What the native build and the web page's build share: the game's version
# and the rule that picks the core's sources.

set(TAVEK_VERSION 0.1.0)

# Warnings are errors when TAVEK_WERROR is on, and always in CI (the CI
# services all set CI=true), whatever the cache or the command line says, so
# no CI run of either build can let one through.
option(TAVEK_WERROR "Treat compiler warnings as errors" OFF)
if("$ENV{CI}" STREQUAL "true")
  set(TAVEK_WERROR ON)
endif()

# Every source under src/ but main() and the files of a back-end that call
# its library. Those are named for it (platform/sdl/sdl_*.cpp,
# platform/web/web_*.cpp) and build only where that library is: SDL2 in the
# native build, Emscripten in web/. Every other file of a back-end is plain
# C++ and stays in the core, where the tests reach it on any machine. A new
# file or folder is picked up by both builds.
function(tavek_core_sources out root)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/src/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/src/platform/(sdl|web)/(sdl|web)_[^/]*\\.cpp$")
  # The page's back-end is the page's alone; the Windows program has no use
  # for its files, which watch a browser's file system.
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "/src/platform/web/")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
