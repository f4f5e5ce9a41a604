# cmake -DBUILD_DIR=DIR -DPREFIX=DIR -DRECORD_DIR=DIR [-DSTRIP=ON] -P install.cmake
# Installs the build under PREFIX and keeps, in RECORD_DIR, what
# uninstall.cmake needs to take it all away again: installed-files.txt, every
# file put in place, and installed-folders.txt, every folder the install
# created because it was not there before. A folder that was there before the
# game was first installed is never in it, so uninstalling leaves the prefix
# as it found it. A RECORD_DIR inside the prefix (`make install` keeps it in
# PREFIX/lib/tavek, where no clean of the build reaches) is among the
# folders the install made, and goes with the rest.
foreach(variable BUILD_DIR PREFIX RECORD_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "install.cmake needs -D${variable}=...")
  endif()
endforeach()
get_filename_component(prefix "${PREFIX}" ABSOLUTE)
set(files_record "${RECORD_DIR}/installed-files.txt")
set(folders_record "${RECORD_DIR}/installed-folders.txt")

# A first pass into a scratch folder lists the files without touching the
# prefix, so that the folders still missing are known before any is made.
string(RANDOM LENGTH 12 token)
set(scratch "/tmp/tavek-install-${token}")
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(scratch "$ENV{TMPDIR}/tavek-install-${token}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${scratch}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE "${scratch}")
  message(FATAL_ERROR "Could not list what the install puts in place (cmake --install: ${status})")
endif()
file(GLOB_RECURSE listed LIST_DIRECTORIES false "${scratch}/*")
file(REMOVE_RECURSE "${scratch}")

set(installed)
set(created)
string(LENGTH "${scratch}" length)
foreach(file IN LISTS listed)
  string(SUBSTRING "${file}" ${length} -1 file)
  list(APPEND installed "${file}")
  get_filename_component(folder "${file}" DIRECTORY)
  while(NOT EXISTS "${folder}" AND NOT folder STREQUAL "/")
    list(APPEND created "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
# An install over an earlier one creates no folder, but the earlier one's
# folders are still the game's to remove.
if(EXISTS "${folders_record}")
  file(STRINGS "${folders_record}" earlier)
  foreach(folder IN LISTS earlier)
    string(FIND "${folder}/" "${prefix}/" at)
    if(at EQUAL 0 AND IS_DIRECTORY "${folder}")
      list(APPEND created "${folder}")
    endif()
  endforeach()
endif()
get_filename_component(record_dir "${RECORD_DIR}" ABSOLUTE)
string(FIND "${record_dir}/" "${prefix}/" at)
if(at EQUAL 0)
  set(folder "${record_dir}")
  while(NOT EXISTS "${folder}" AND NOT folder STREQUAL "${prefix}")
    list(APPEND created "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endif()
list(REMOVE_DUPLICATES created)

set(strip)
if(STRIP)
  set(strip --strip)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} ${strip}
                RESULT_VARIABLE status)
# Recorded after a failure all the same, so that `make uninstall` can take
# away what was put in place.
file(MAKE_DIRECTORY "${RECORD_DIR}")
string(REPLACE ";" "\n" text "${installed}")
file(WRITE "${files_record}" "${text}\n")
string(REPLACE ";" "\n" text "${created}")
file(WRITE "${folders_record}" "${text}\n")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The install into ${prefix} failed (cmake --install: ${status})")
endif()
