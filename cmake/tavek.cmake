# What the native build and the web page's build share: the game's version,
# its publisher and the rule that picks the core's sources.

# The version, and the day it was released, are those of the newest entry of
# debian/changelog, so the package, the program and the software centres'
# listing always agree.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog TAVEK_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TAVEK_CHANGELOG_TOP MATCHES "^tavek \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not begin with an entry of tavek: ${TAVEK_CHANGELOG_TOP}")
endif()
set(TAVEK_VERSION ${CMAKE_MATCH_1})
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog TAVEK_CHANGELOG_SIGNED
     REGEX "^ -- " LIMIT_COUNT 1)
if(NOT TAVEK_CHANGELOG_SIGNED MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "the newest entry of debian/changelog has no date: ${TAVEK_CHANGELOG_SIGNED}")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(numbers 01 02 03 04 05 06 07 08 09 10 11 12)
list(FIND months ${CMAKE_MATCH_2} index)
list(GET numbers ${index} month)
set(day ${CMAKE_MATCH_1})
if(day LESS 10)
  set(day 0${CMAKE_MATCH_1})
endif()
set(TAVEK_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})
set(TAVEK_RELEASE_YEAR ${CMAKE_MATCH_3})

# The publisher's identity, from dist/publisher: its every field as a
# variable. TAVEK_PUBLISHER is the copyright holder, whom the Windows
# program's details and its installer name too.
set(TAVEK_PUBLISHER_FILE ${CMAKE_CURRENT_LIST_DIR}/../dist/publisher)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAVEK_PUBLISHER_FILE})
file(STRINGS ${TAVEK_PUBLISHER_FILE} publisher_lines REGEX "^[A-Za-z-]+: ")
foreach(field_and_variable IN ITEMS Copyright-Holder=TAVEK_PUBLISHER Maintainer=TAVEK_MAINTAINER
        Homepage=TAVEK_HOMEPAGE AppStream-Id=TAVEK_APPSTREAM_ID
        Update-Contact=TAVEK_UPDATE_CONTACT Screenshots=TAVEK_SCREENSHOTS)
  string(REPLACE "=" ";" pair ${field_and_variable})
  list(GET pair 0 field)
  list(GET pair 1 variable)
  unset(${variable})
  foreach(line IN LISTS publisher_lines)
    if(line MATCHES "^${field}: (.+)$")
      set(${variable} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT ${variable})
    message(FATAL_ERROR "dist/publisher says no ${field}")
  endif()
endforeach()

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
