# cmake -DMANIFEST=FILE [-DFOLDERS=FILE] -P uninstall.cmake
# Removes every file that the install listed in MANIFEST, then every folder
# listed in FOLDERS (the ones the install created) that this leaves empty.
# Only what the install put there goes: a player's folder is never in the
# lists, nor a folder that was there before. A file or folder that cannot be
# removed is named, and the uninstall fails, keeping the lists for another
# try; once the files are gone, so are the lists, before the folders (which
# may hold them).
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (install first${HINT})")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders)
if(FOLDERS AND EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" folders)
endif()
set(kept)
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
      list(APPEND kept "${file}")
    endif()
  endif()
  # The game's data and documentation folders are its own even where an
  # earlier install did not record them.
  get_filename_component(folder "${file}" DIRECTORY)
  if(folder MATCHES "/share/(games/tavek|doc/tavek)$")
    list(APPEND folders "${folder}")
  endif()
endforeach()

if(NOT kept)
  file(REMOVE "${MANIFEST}")
  if(FOLDERS)
    file(REMOVE "${FOLDERS}")
  endif()
endif()

# The deepest folders first, so that a folder emptied of its folders goes too.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB left LIST_DIRECTORIES true "${folder}/*")
    if(NOT left)
      message(STATUS "Removing ${folder}/")
      file(REMOVE_RECURSE "${folder}")
      if(EXISTS "${folder}")
        list(APPEND kept "${folder}/")
      endif()
    endif()
  endif()
endforeach()

if(kept)
  list(LENGTH kept count)
  string(REPLACE ";" "\n  " names "${kept}")
  message(FATAL_ERROR "Could not remove ${count} of the installed files and folders:\n  ${names}\n"
                      "Uninstall with the rights that installed them (sudo make uninstall).")
endif()
