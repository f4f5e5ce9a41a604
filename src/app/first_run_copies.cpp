#include "app/first_run_copies.hpp"

#include <cstdint>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/app_places.hpp"
#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "services/game_folder.hpp"
#include "system/files.hpp"
#include "text/ascii.hpp"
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
  const auto mode = static_cast<mode_t>(
      (installed | fs::perms::owner_read | fs::perms::owner_write) & fs::perms::all);
  if (source.is_open() && replace_file(to, mode, fill, why)) return true;
  error = "cannot copy " + from.string() + " to " + to.string() + ": " + why;
  return false;
}

}  // namespace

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
      if (equal_ignoring_case(name, kScoreFileName)) continue;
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

}  // namespace tavek
