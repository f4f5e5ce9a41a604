/*
 * Reads the program's path from the kernel's link to the running executable, reports no known
 * folders, and names the XDG places in the help text.
 */
#ifndef _WIN32
#include <system_error>

#include "system/places.hpp"

namespace tavek::os {

std::filesystem::path program_path() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // A failed read, as where /proc is not mounted, gives the empty path the header promises.
  if (error) program.clear();
  return program;
}

KnownFolders known_folders() { return {}; }

const char* places_help() {
  return "Without --game-dir the game plays in the current directory if it holds\n"
         "Text.VKD, and otherwise in $XDG_DATA_HOME/tavek (~/.local/share/tavek),\n"
         "which it fills from the installed data. Window settings may also be kept in\n"
         "$XDG_CONFIG_HOME/tavek/tavek.conf (~/.config/tavek/tavek.conf); flags win.\n"
         "F12 saves into tavek/ in your pictures folder (XDG_PICTURES_DIR, or\n"
         "~/Pictures).\n";
}

}  // namespace tavek::os
#endif
