#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tavek {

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
};

// The places of this run, from $XDG_DATA_HOME, $XDG_CONFIG_HOME and $HOME
// and from where the program itself lies (its installed data is in
// share/games/tavek beside its games/).
AppPlaces places_from_environment();

// The places as the environment's variables and the program's own path
// give them. `get` returns a variable's value or null.
AppPlaces places_from(const char* (*get)(const char* name),
                      const std::filesystem::path& program_path,
                      const std::filesystem::path& current_dir);

// The game folder of a run: the one given with --game-dir; otherwise the
// current directory if it holds the phrase file; otherwise the player's own
// folder, which is first brought up to date from the installed data. The
// installed data's own folder is refused, whichever way it was reached.
// Writes why there is none on `err` and returns nullopt.
std::optional<std::filesystem::path> choose_game_folder(const std::optional<std::string>& given,
                                                        const AppPlaces& places, std::ostream& err);

// Copies the installed data into the player's folder. A file the folder lacks
// is copied; the score file is never copied over one that is there, since it
// holds the player's best times; any other file is replaced by a newer
// installed one only while it is still the copy made earlier, so that a file
// the player changed stays theirs. Returns false with a reason.
bool fill_user_folder(const std::filesystem::path& installed, const std::filesystem::path& user,
                      std::string& error);

}  // namespace tavek
