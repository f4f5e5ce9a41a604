# Run by `cmake --install` (and so by the Debian package's build): puts the
# menu entry into share/applications with its Exec line naming the program
# by its whole path under the prefix of this install, quoted as menu
# entries quote.
# TAVEK_MENU_ENTRY and TAVEK_PROGRAM_DESTINATION are set before it runs.
set(program "${CMAKE_INSTALL_PREFIX}/${TAVEK_PROGRAM_DESTINATION}/tavek")
if(program MATCHES "[ \t\"'\\\\$`]")
  # Inside the quotes, these four take a backslash before them.
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
  set(program "\"${quoted}\"")
endif()
file(READ "${TAVEK_MENU_ENTRY}" text)
string(REPLACE "\nExec=tavek\n" "\nExec=${program}\n" text "${text}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/tavek.desktop")
message(STATUS "Installing: ${entry}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
file(WRITE "${entry}" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
