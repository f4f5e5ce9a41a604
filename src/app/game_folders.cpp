#include "app/game_folders.hpp"

#include <system_error>

#include "app/first_run_copies.hpp"
#include "game/phrase_lines.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

// Whether two paths name one folder, however they are spelt (links, "..").
bool same_folder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

// The game writes its score file into the folder it plays in, and copies
// into the player's folder; the installed data are every player's, so it
// never plays there, whoever asks and however the folders came to meet.
bool refuses_installed_folder(const fs::path& chosen, const AppPlaces& places, std::ostream& err) {
  const bool installed = places.installed_dir && same_folder(chosen, *places.installed_dir);
  if (!installed && !holds_install_marker(chosen)) return false;
  err << "tavek: " << chosen.string()
      << " holds the game's installed data, which every player shares; the game does not play "
         "there, so that it never writes into them. ";
  if (places.user_dir && !same_folder(*places.user_dir, chosen)) {
    err << "Play in your own folder, " << places.user_dir->string()
        << " (started anywhere else), or";
  } else {
    err << "Set " << places.user_dir_variable << " to another folder, or";
  }
  err << " name a game folder of your own with --game-dir\n";
  return true;
}

}  // namespace

std::optional<fs::path> choose_game_folder(const std::optional<std::string>& given,
                                           const AppPlaces& places, std::ostream& err) {
  if (given) {
    const fs::path chosen = os::path_from_utf8(*given);
    if (refuses_installed_folder(chosen, places, err)) return std::nullopt;
    return chosen;
  }
  if (holds_phrase_file(places.current_dir)) {
    if (refuses_installed_folder(places.current_dir, places, err)) return std::nullopt;
    return places.current_dir;
  }
  if (!places.user_dir) {
    err << "tavek: the current directory holds no " << kPhraseFileName << ", and without "
        << places.home_variable
        << " there is no folder of your own to play in; name one with --game-dir\n";
    return std::nullopt;
  }
  if (refuses_installed_folder(*places.user_dir, places, err)) return std::nullopt;
  if (places.installed_dir) {
    std::string error;
    if (!fill_user_folder(*places.installed_dir, *places.user_dir, error)) {
      err << "tavek: " << error << "\n";
      return std::nullopt;
    }
  } else if (!holds_phrase_file(*places.user_dir)) {
    err << "tavek: the current directory holds no " << kPhraseFileName
        << ", and there is no installed data to fill " << places.user_dir->string()
        << " from; name a game folder with --game-dir\n";
    return std::nullopt;
  }
  return places.user_dir;
}

}  // namespace tavek
