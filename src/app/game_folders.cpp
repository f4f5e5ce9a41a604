#include "app/game_folders.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "game/phrase_lines.hpp"
#include "services/game_folder.hpp"
#include "system/files.hpp"
#include "system/places.hpp"
#include "system/text.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

// What the player's folder remembers of the copies it was given: one line per
// file, the copy's fingerprint and the file's name. A file whose fingerprint
// still matches is the copy as it came, and an update may replace it.
// The marker holds a line for each installed file, a few dozen in all.
constexpr std::size_t kMaxCopiesBytes = 64 * 1024;
constexpr std::size_t kCopyChunkBytes = 64 * 1024;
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

std::optional<fs::path> base_folder(const char* (*get)(const char*), const char* variable,
                                    const fs::path& under_home) {
  if (std::optional<fs::path> set = absolute_from(get(variable))) return set;
  if (std::optional<fs::path> home = absolute_from(get("HOME"))) return *home / under_home;
  return std::nullopt;
}

bool holds_phrase_file(const fs::path& dir) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) return false;
  const std::optional<fs::path> found = GameFolder(dir).find(kPhraseFileName);
  return found && fs::is_regular_file(*found, error);
}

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
    err << "Set XDG_DATA_HOME to another folder, or";
  }
  err << " name a game folder of your own with --game-dir\n";
  return true;
}

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// FNV-1a over the file's bytes: enough to tell a copy from a changed file.
// Read a piece at a time, so a file of any size costs no more memory than one.
std::optional<std::uint64_t> fingerprint(const fs::path& path) {
  RegularFile file(path);
  if (!file.is_open()) return std::nullopt;
  std::vector<char> chunk(kCopyChunkBytes);
  std::uint64_t hash = 14695981039346656037ull;
  for (;;) {
    const std::optional<std::size_t> got = file.read(chunk.data(), chunk.size());
    if (!got) return std::nullopt;
    if (*got == 0) return hash;
    for (std::size_t i = 0; i < *got; ++i) {
      hash = (hash ^ static_cast<std::uint8_t>(chunk[i])) * 1099511628211ull;
    }
  }
}

bool read_copies(const fs::path& file, std::map<std::string, std::uint64_t>& copies,
                 std::string& error) {
  bool missing = false;
  std::string why;
  const std::optional<std::string> text = read_regular_file(file, kMaxCopiesBytes, why, &missing);
  if (missing) return true;
  if (!text) {
    error = "cannot read " + file.string() + ": " + why;
    return false;
  }
  std::istringstream in(*text);
  std::uint64_t hash = 0;
  std::string name;
  while (in >> std::hex >> hash && std::getline(in >> std::ws, name)) copies[name] = hash;
  return true;
}

// Writes `to` whole or not at all, flushed to disk, so that a full disk
// never leaves half a file where the game will read it. `fill` writes the
// contents; the system's own reason for a failure (a full disk, say) is
// named.
bool replace_file(const fs::path& to, mode_t mode, const FillNewFile& fill, std::string& why) {
  WholeFileWriting how;
  how.permissions = mode;
  how.durable = true;
  return replace_whole_file(to, fill, how, why);
}

bool write_copies(const fs::path& file, const std::map<std::string, std::uint64_t>& copies,
                  std::string& error) {
  std::ostringstream text;
  for (const auto& [name, hash] : copies) text << std::hex << hash << ' ' << name << '\n';
  const std::string bytes = text.str();
  std::string why;
  const auto fill = [&](int fd, std::string&) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return write_all_bytes(fd, std::span<const std::uint8_t>(data, bytes.size()));
  };
  if (replace_file(file, 0644, fill, why)) return true;
  error = "cannot write " + file.string() + ": " + why;
  return false;
}

// Copies the installed file over the player's copy. The installed files may
// be read-only; the player's copies are theirs to change.
bool copy_over(const fs::path& from, const fs::path& to, std::string& error) {
  RegularFile source(from);
  std::string why = source.error();
  const auto fill = [&](int fd, std::string& reason) {
    std::vector<char> chunk(kCopyChunkBytes);
    for (;;) {
      const std::optional<std::size_t> got = source.read(chunk.data(), chunk.size());
      if (!got) {
        reason = "reading it: " + source.error();
        return false;
      }
      if (*got == 0) return true;
      const auto* data = reinterpret_cast<const std::uint8_t*>(chunk.data());
      if (!write_all_bytes(fd, std::span<const std::uint8_t>(data, *got))) return false;
    }
  };
  std::error_code code;
  const fs::perms installed = fs::status(from, code).permissions();
  const auto mode = static_cast<mode_t>((static_cast<unsigned>(installed) | S_IRUSR | S_IWUSR) &
                                        (S_IRWXU | S_IRWXG | S_IRWXO));
  if (source.is_open() && replace_file(to, mode, fill, why)) return true;
  error = "cannot copy " + from.string() + " to " + to.string() + ": " + why;
  return false;
}

}  // namespace

std::optional<fs::path> pictures_folder_in(std::string_view user_dirs, const fs::path& home) {
  std::optional<fs::path> found;
  for (const std::string& raw : split_lines(user_dirs)) {
    std::string_view line = raw;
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
    const fs::path under_home = os::path_from_utf8(setting->substr(1)).relative_path();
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
  if (places.home_dir) places.screenshot_dir = pictures_folder(get, *places.home_dir) / "tavek";
  if (std::optional<fs::path> data = base_folder(get, "XDG_DATA_HOME", ".local/share")) {
    places.user_dir = *data / "tavek";
  }
  if (std::optional<fs::path> config = base_folder(get, "XDG_CONFIG_HOME", ".config")) {
    places.config_file = *config / "tavek" / kSettingsFileName;
  }
  if (!program_path.empty()) {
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
  if (error) current = ".";
#ifdef _WIN32
  return windows_places(os::known_folders(), program, current);
#endif
  return places_from([](const char* name) -> const char* { return std::getenv(name); }, program,
                     current);
}

bool fill_user_folder(const fs::path& installed, const fs::path& user, std::string& error) {
  std::error_code code;
  fs::create_directories(user, code);
  if (code) {
    error = "cannot make the folder " + user.string() + ": " + code.message();
    return false;
  }
  const fs::path copies_file = user / kCopiesFileName;
  std::map<std::string, std::uint64_t> copies;
  if (!read_copies(copies_file, copies, error)) return false;
  const GameFolder folder(user);
  bool changed = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(installed, code)) {
    if (!entry.is_regular_file(code)) continue;
    const std::string name = entry.path().filename().string();
    if (name == kInstalledDataMarker) continue;  // the player's folder is no install
    const std::optional<fs::path> there = folder.find(name);
    const std::optional<std::uint64_t> wanted = fingerprint(entry.path());
    if (there) {
      if (same_name_ignoring_case(name, kScoreFileName)) continue;
      const auto copy = copies.find(name);
      const std::optional<std::uint64_t> now = fingerprint(*there);
      if (copy == copies.end() || now != copy->second || now == wanted) continue;
    }
    if (!copy_over(entry.path(), there.value_or(user / name), error)) return false;
    if (wanted) copies[name] = *wanted;
    changed = true;
  }
  if (code) {
    error = "cannot read the installed data in " + installed.string() + ": " + code.message();
    return false;
  }
  if (changed && !write_copies(copies_file, copies, error)) return false;
  // The game's own note, not the player's: kept out of a folder's listing.
  if (changed) os::hide_file(copies_file);
  return true;
}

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
    err << "tavek: the current directory holds no " << kPhraseFileName
        << ", and without $HOME there is no folder of your own to play in; name one with "
           "--game-dir\n";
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

bool holds_install_marker(const fs::path& dir) {
  std::error_code error;
  return fs::exists(dir / kInstalledDataMarker, error);
}

}  // namespace tavek
