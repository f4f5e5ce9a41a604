/*
 * Follows the /proc/self/exe link to find the program; a failed read gives an empty path rather
 * than an exception.
 */
#ifndef _WIN32
#include <system_error>

#include "system/places.hpp"

namespace tavek::os {

std::filesystem::path program_path() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program.clear();
  return program;
}

KnownFolders known_folders() { return {}; }

}  // namespace tavek::os
#endif
