/*
 * Asks Windows for the player's folders and for the program's own file. A folder that Windows
 * cannot give stays unset, and a program file it cannot name is an empty path.
 */
#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "system/places.hpp"

namespace tavek::os {
namespace {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::optional<std::filesystem::path> found;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path && *path) {
    found = std::filesystem::path(path);
  }
  // Windows wants this buffer freed whether or not the call succeeded; freeing null does nothing.
  CoTaskMemFree(path);
  return found;
}

}  // namespace

std::filesystem::path program_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that does not fit is cut off and the returned length equals the buffer's size, so
    // only a smaller length means a whole path. Otherwise the buffer doubles, from 260 to 520 and
    // on.
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path);
    }
    path.resize(path.size() * 2);
  }
}

KnownFolders known_folders() {
  return KnownFolders{known_folder(FOLDERID_RoamingAppData), known_folder(FOLDERID_Pictures),
                      known_folder(FOLDERID_Profile)};
}

const char* places_help() {
  return "Without --game-dir the game plays in the current folder if it holds\n"
         "Text.VKD, and otherwise in %APPDATA%\\tavek, which it fills from data\\\n"
         "beside tavek.exe. Window settings may also be kept in\n"
         "%APPDATA%\\tavek\\tavek.conf; flags win. F12 saves into Pictures\\tavek.\n"
         "With a tavek.conf beside tavek.exe (a portable folder) the game keeps its\n"
         "best times and settings in that folder, and its screenshots in\n"
         "screenshots\\ there.\n";
}

}  // namespace tavek::os
#endif
