#pragma once
#include <filesystem>
#include <optional>

// Where the system keeps things: the running program's own file, and on
// Windows the player's known folders. A POSIX half (places_posix.cpp) and a
// Windows half (places_win32.cpp).
namespace tavek::os {

// The file of the running program; empty when the system cannot say.
std::filesystem::path program_path();

// The player's folders as Windows knows them (all unset elsewhere):
// roaming application data (%APPDATA%), Pictures and the profile (the
// home a ~ in the settings stands for).
struct KnownFolders {
  std::optional<std::filesystem::path> app_data;
  std::optional<std::filesystem::path> pictures;
  std::optional<std::filesystem::path> profile;
};
KnownFolders known_folders();

// What --help says of the places where the game looks for its files and
// keeps the player's, as this system names them.
const char* places_help();

}  // namespace tavek::os
