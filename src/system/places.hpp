#pragma once
#include <filesystem>
#include <optional>

// Where the system keeps things: the running program's own file, and on
// Windows the player's known folders. A POSIX half (places_posix.cpp) and a
// Windows half (places_win32.cpp).
namespace tavek::os {

// Notes the name the program was started by (argv[0]), from which a system
// that cannot tell where the running program is finds its file. main()
// calls it first, before the current folder can change.
void note_program_name(const char* started_as);

// The file of the running program; empty when the system cannot say.
std::filesystem::path program_path();

// The player's folders as Windows knows them: roaming application data
// (%APPDATA%), Pictures and the profile (the home a ~ in the settings stands
// for), each unset where Windows cannot say.
struct KnownFolders {
  std::optional<std::filesystem::path> app_data;
  std::optional<std::filesystem::path> pictures;
  std::optional<std::filesystem::path> profile;
};
// Nothing on a system without known folders, whose places the environment
// names (XDG_DATA_HOME, HOME).
std::optional<KnownFolders> known_folders();

// What --help says of the places where the game looks for its files and
// keeps the player's, as this system names them.
const char* places_help();

}  // namespace tavek::os
