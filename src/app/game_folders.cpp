#include "app/game_folders.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "game/phrase_lines.hpp"
#include "services/game_folder.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

// What the player's folder remembers of the copies it was given: one line per
// file, the copy's fingerprint and the file's name. A file whose fingerprint
// still matches is the copy as it came, and an update may replace it.
constexpr const char* kCopiesFileName = ".tavek-copies";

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
  return fs::is_directory(dir, error) && GameFolder(dir).find(kPhraseFileName).has_value();
}

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// FNV-1a over the file's bytes: enough to tell a copy from a changed file.
std::optional<std::uint64_t> fingerprint(const fs::path& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : *bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

std::map<std::string, std::uint64_t> read_copies(const fs::path& file) {
  std::map<std::string, std::uint64_t> copies;
  std::ifstream in(file);
  std::uint64_t hash = 0;
  std::string name;
  while (in >> std::hex >> hash && std::getline(in >> std::ws, name)) copies[name] = hash;
  return copies;
}

bool write_copies(const fs::path& file, const std::map<std::string, std::uint64_t>& copies) {
  std::ofstream out(file, std::ios::trunc);
  for (const auto& [name, hash] : copies) out << std::hex << hash << ' ' << name << '\n';
  out.close();
  return static_cast<bool>(out);
}

// Copies beside the target first and renames over it, so that a full disk
// never leaves half a file where the game will read it.
bool copy_over(const fs::path& from, const fs::path& to, std::string& error) {
  const fs::path fresh = to.parent_path() / (to.filename().string() + ".new");
  std::error_code code;
  fs::copy_file(from, fresh, fs::copy_options::overwrite_existing, code);
  // The installed files may be read-only; the player's copies are theirs.
  if (!code) {
    fs::permissions(fresh, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    code);
  }
  if (!code) fs::rename(fresh, to, code);
  if (!code) return true;
  error = "cannot copy " + from.string() + " to " + to.string() + ": " + code.message();
  fs::remove(fresh, code);
  return false;
}

}  // namespace

AppPlaces places_from(const char* (*get)(const char*), const fs::path& program_path,
                      const fs::path& current_dir) {
  AppPlaces places;
  places.current_dir = current_dir;
  if (std::optional<fs::path> data = base_folder(get, "XDG_DATA_HOME", ".local/share")) {
    places.user_dir = *data / "tavek";
  }
  if (std::optional<fs::path> config = base_folder(get, "XDG_CONFIG_HOME", ".config")) {
    places.config_file = *config / "tavek" / "tavek.conf";
  }
  if (!program_path.empty()) {
    const fs::path share =
        (program_path.parent_path() / ".." / "share" / "tavek").lexically_normal();
    if (holds_phrase_file(share)) places.installed_dir = share;
  }
  return places;
}

AppPlaces places_from_environment() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) program.clear();
  fs::path current = fs::current_path(error);
  if (error) current = ".";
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
  std::map<std::string, std::uint64_t> copies = read_copies(copies_file);
  const GameFolder folder(user);
  bool changed = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(installed, code)) {
    if (!entry.is_regular_file(code)) continue;
    const std::string name = entry.path().filename().string();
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
  if (changed && !write_copies(copies_file, copies)) {
    error = "cannot write " + copies_file.string();
    return false;
  }
  return true;
}

std::optional<fs::path> choose_game_folder(const std::optional<std::string>& given,
                                           const AppPlaces& places, std::ostream& err) {
  if (given) return fs::path(*given);
  if (holds_phrase_file(places.current_dir)) return places.current_dir;
  if (!places.user_dir) {
    err << "tavek: the current directory holds no " << kPhraseFileName
        << ", and without $HOME there is no folder of your own to play in; name one with "
           "--game-dir\n";
    return std::nullopt;
  }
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
