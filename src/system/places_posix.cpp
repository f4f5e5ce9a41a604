#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "system/places.hpp"
#include "system/posix_portable.hpp"

namespace tavek::os {
namespace {

std::filesystem::path& noted() {
  static std::filesystem::path path;
  return path;
}

// The file `path` names at the end of its links, if it is a file this
// process may run.
std::filesystem::path runnable_file(const std::string& path) {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return {};
  struct stat info {};
  if (::stat(resolved, &info) != 0 || !S_ISREG(info.st_mode)) return {};
  if (::access(resolved, X_OK) != 0) return {};
  return resolved;
}

}  // namespace

namespace portable {

std::filesystem::path program_path_from(std::string_view started_as, std::string_view search_path) {
  if (started_as.empty()) return {};
  const std::string name(started_as);
  if (name.find('/') != std::string::npos) return runnable_file(name);
  for (;;) {
    const std::size_t colon = search_path.find(':');
    const std::string folder(search_path.substr(0, colon));
    std::filesystem::path found = runnable_file((folder.empty() ? "." : folder) + "/" + name);
    if (!found.empty()) return found;
    if (colon == std::string_view::npos) return {};
    search_path.remove_prefix(colon + 1);
  }
}

std::filesystem::path noted_program_path() { return noted(); }

}  // namespace portable

void note_program_name(const char* started_as) {
  const char* search_path = std::getenv("PATH");
  noted() =
      portable::program_path_from(started_as ? started_as : "", search_path ? search_path : "");
}

std::optional<KnownFolders> known_folders() { return std::nullopt; }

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
