#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "system/places.hpp"

// Where the game looks for its files outside the command line: the player's
// folders, the installed data and the settings file, on each system.
namespace tavek {

// The file an install puts into its data folder, by which the game knows
// that folder and refuses to play there.
inline constexpr const char* kInstalledDataMarker = "tavek-installed-data";
// The file in a player's folder that records what its first fill copied.
inline constexpr const char* kCopiesFileName = ".tavek-copies";

// Whether `dir` holds kInstalledDataMarker: an installed data folder, or a
// copy of one, whichever program runs.
bool holds_install_marker(const std::filesystem::path& dir);

// The player's settings file.
inline constexpr const char* kSettingsFileName = "tavek.conf";

// The places outside the command line where the game looks for its files.
struct AppPlaces {
  // Where the game was started.
  std::filesystem::path current_dir = ".";
  // The player's own game folder, filled from the installed data on the first
  // start; unset when there is no home to keep it in.
  std::optional<std::filesystem::path> user_dir;
  // The data installed with the program: its phrase file, default score file
  // and pictures; unset when the program was not installed.
  std::optional<std::filesystem::path> installed_dir;
  // The player's settings file for the window; unset when there is no home.
  std::optional<std::filesystem::path> config_file;
  // The player's home, for a ~ in the settings; unset when there is none.
  std::optional<std::filesystem::path> home_dir;
  // Where F12 saves screenshots unless the settings name a folder: tavek/ in
  // the player's pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, or
  // ~/Pictures); unset when there is no home.
  std::optional<std::filesystem::path> screenshot_dir;
  // What the player sets to move their own folder, as the messages that send
  // them there name it: without the first there is no such folder, and the
  // second names another. The Windows places name %APPDATA% for both.
  const char* home_variable = "$HOME";
  const char* user_dir_variable = "XDG_DATA_HOME";
};

// The player's pictures folder as the desktop's user-dirs.dirs (its text)
// names it: XDG_PICTURES_DIR="$HOME/..." or a full path in quotes. Nothing
// when the file does not name one.
std::optional<std::filesystem::path> pictures_folder_in(std::string_view user_dirs,
                                                        const std::filesystem::path& home);

// The folder F12 saves in: the settings' `screenshots` folder (a ~ at its
// start is the home folder), else the pictures folder's tavek/, else the
// game folder.
std::filesystem::path screenshot_folder(const std::optional<std::string>& setting,
                                        const AppPlaces& places,
                                        const std::filesystem::path& game_dir);

// The places of this run, from $XDG_DATA_HOME, $XDG_CONFIG_HOME and $HOME
// and from where the program itself lies (its installed data is in
// share/games/tavek beside its games/).
AppPlaces places_from_environment();

// The places on Windows: the player's folder and settings in
// %APPDATA%\tavek (tavek.conf there), screenshots in Pictures\tavek, a ~
// in the settings standing for the profile folder, and the installed data
// in data\ beside the program. A tavek.conf beside the program makes its
// folder a portable one: the player's folder is the program's own, its
// tavek.conf the settings, and screenshots\ there the screenshots' folder.
AppPlaces windows_places(const os::KnownFolders& known, const std::filesystem::path& program_path,
                         const std::filesystem::path& current_dir);

// The places as the environment's variables and the program's own path
// give them. `get` returns a variable's value or null.
AppPlaces places_from(const char* (*get)(const char* name),
                      const std::filesystem::path& program_path,
                      const std::filesystem::path& current_dir);

// Whether `dir` is a folder that holds the phrase file, in any letter case.
bool holds_phrase_file(const std::filesystem::path& dir);

}  // namespace tavek
