/*
 * Works out where a run finds and keeps its files, and returns the answer as one AppPlaces value.
 * places_from_environment picks the branch: when the system reports known folders, windows_places
 * fills the value, otherwise places_from does so from environment variables. A place whose base
 * folder is missing stays unset, so callers must test each optional. Both branches accept an
 * installed data folder only once holds_phrase_file confirms it. screenshot_folder is applied
 * afterwards, combining the player's setting with the places found.
 */
#include "app/app_places.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "formats/regular_file.hpp"
#include "game/phrase_lines.hpp"
#include "services/game_folder.hpp"
#include "system/text.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

// The desktop's list of the player's folders is a few lines; more than this
// is no such list.
constexpr std::size_t kUserDirsMaxBytes = 64 * 1024;

// An absolute folder from an XDG variable, or nothing: the variables are to
// be ignored when they are empty or relative.
std::optional<fs::path> absolute_from(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// A relative or empty variable counts as unset and falls through to HOME. With XDG_DATA_HOME=data
// and HOME=/home/a, the data folder is /home/a/.local/share.
std::optional<fs::path> base_folder(const char* (*get)(const char*), const char* variable,
                                    const fs::path& under_home) {
  if (std::optional<fs::path> set = absolute_from(get(variable))) return set;
  if (std::optional<fs::path> home = absolute_from(get("HOME"))) return *home / under_home;
  return std::nullopt;
}

}  // namespace

bool holds_phrase_file(const fs::path& dir) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) return false;
  const std::optional<fs::path> found = GameFolder(dir).find(kPhraseFileName);
  // The name alone is not enough: a directory called like the phrase file must not make `dir` a
  // game folder.
  return found && fs::is_regular_file(*found, error);
}

// The last usable line wins, because each match overwrites `found`. A line with a relative value
// or no closing quote leaves an earlier match standing.
std::optional<fs::path> pictures_folder_in(std::string_view user_dirs, const fs::path& home) {
  std::optional<fs::path> found;
  for (const std::string& raw : split_lines(user_dirs)) {
    std::string_view line = raw;
    // On a blank line the search returns npos; the min turns that into the line's length, since
    // removing more than the view holds is undefined.
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    const std::size_t quote = line.find('"');
    if (quote == std::string_view::npos) continue;
    const std::string_view value = line.substr(0, quote);
    constexpr std::string_view kHome = "$HOME";
    if (value == kHome) {
      found = home;
    } else if (value.starts_with("$HOME/")) {
      // The slash after $HOME is skipped too. relative_path drops further ones: "$HOME//x" leaves
      // "/x", and joining an absolute path would discard `home`.
      found = home / fs::path(value.substr(kHome.size() + 1)).relative_path();
    } else if (value.starts_with("/")) {
      found = fs::path(value);
    }
  }
  return found;
}

fs::path screenshot_folder(const std::optional<std::string>& setting, const AppPlaces& places,
                           const fs::path& game_dir) {
  if (setting && setting->starts_with("~")) {
    if (!places.home_dir) return game_dir;
    // "~/shots" becomes "/shots" and then "shots", so that the join below stays under the home
    // folder.
    const fs::path under_home = os::path_from_utf8(setting->substr(1)).relative_path();
    // Joining an empty path would add a trailing separator, so a bare "~" returns the home folder
    // as it is.
    return under_home.empty() ? *places.home_dir : *places.home_dir / under_home;
  }
  if (setting) return os::path_from_utf8(*setting);
  return places.screenshot_dir.value_or(game_dir);
}

namespace {

// The player's pictures folder: the one the desktop's user-dirs.dirs names,
// else ~/Pictures.
fs::path pictures_folder(const char* (*get)(const char*), const fs::path& home) {
  fs::path fallback = home / "Pictures";
  const std::optional<fs::path> config = base_folder(get, "XDG_CONFIG_HOME", ".config");
  if (!config) return fallback;
  const fs::path list = *config / "user-dirs.dirs";
  std::error_code error;
  // Only a file is read: a FIFO or a device there would hang or flood.
  if (!fs::is_regular_file(list, error)) return fallback;
  const auto bytes = read_file_start(list, kUserDirsMaxBytes);
  if (!bytes) return fallback;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return pictures_folder_in(text, home).value_or(fallback);
}

}  // namespace

AppPlaces places_from(const char* (*get)(const char*), const fs::path& program_path,
                      const fs::path& current_dir) {
  AppPlaces places;
  places.current_dir = current_dir;
  places.home_dir = absolute_from(get("HOME"));
  // Screenshots need HOME even when XDG_CONFIG_HOME is set, while the two folders below can come
  // from their XDG variables alone.
  if (places.home_dir) places.screenshot_dir = pictures_folder(get, *places.home_dir) / "tavek";
  if (std::optional<fs::path> data = base_folder(get, "XDG_DATA_HOME", ".local/share")) {
    places.user_dir = *data / "tavek";
  }
  if (std::optional<fs::path> config = base_folder(get, "XDG_CONFIG_HOME", ".config")) {
    places.config_file = *config / "tavek" / kSettingsFileName;
  }
  if (!program_path.empty()) {
    // For /usr/games/tavek this gives /usr/share/games/tavek. The ".." is resolved in the text of
    // the path, without following links.
    const fs::path share =
        (program_path.parent_path() / ".." / "share" / "games" / "tavek").lexically_normal();
    if (holds_phrase_file(share)) places.installed_dir = share;
  }
  return places;
}

AppPlaces windows_places(const os::KnownFolders& known, const fs::path& program_path,
                         const fs::path& current_dir) {
  AppPlaces places;
  places.current_dir = current_dir;
  places.home_dir = known.profile;
  places.home_variable = "%APPDATA%";
  places.user_dir_variable = "APPDATA";
  if (known.pictures) places.screenshot_dir = *known.pictures / "tavek";
  if (known.app_data) {
    places.user_dir = *known.app_data / "tavek";
    places.config_file = *known.app_data / "tavek" / kSettingsFileName;
  }
  if (!program_path.empty()) {
    const fs::path beside = program_path.parent_path();
    const fs::path data = beside / "data";
    if (holds_phrase_file(data)) places.installed_dir = data;
    // A portable folder, say on a USB stick: its own tavek.conf keeps the
    // player's files beside the program, whatever machine it is played on.
    std::error_code error;
    // This check comes last because it must override the profile's places set above. All three
    // change together, while installed_dir stays at data, apart from the folder the player's files
    // go to.
    if (fs::is_regular_file(beside / kSettingsFileName, error)) {
      places.user_dir = beside;
      places.config_file = beside / kSettingsFileName;
      places.screenshot_dir = beside / "screenshots";
    }
  }
  return places;
}

AppPlaces places_from_environment() {
  std::error_code error;
  const fs::path program = os::program_path();
  fs::path current = fs::current_path(error);
  // The working directory may have been deleted or be unreadable; "." still lets the later checks
  // run.
  if (error) current = ".";
  if (const std::optional<os::KnownFolders> known = os::known_folders()) {
    return windows_places(*known, program, current);
  }
  // std::getenv returns char*, so its address does not fit `get`; a lambda without captures
  // converts to the pointer type needed.
  return places_from([](const char* name) -> const char* { return std::getenv(name); }, program,
                     current);
}

bool holds_install_marker(const fs::path& dir) {
  std::error_code error;
  // Any kind of entry with that name counts, and an error while looking reads as no marker.
  return fs::exists(dir / kInstalledDataMarker, error);
}

}  // namespace tavek
