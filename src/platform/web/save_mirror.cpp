#include "platform/web/save_mirror.hpp"

#include <chrono>
#include <system_error>
#include <utility>

#include "system/files.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

// Folder time stamps may be as coarse as a millisecond, so a change in the
// same millisecond as a look would leave the stamp as it was; a folder
// stamped that recently is looked at again on the next pass.
constexpr long long kStampGrainNs = 2'000'000;

constexpr const char* kPartExtension = ".part";

long long mtime_ns(const os::FileStamp& stamp) {
  return static_cast<long long>(stamp.written_seconds) * 1'000'000'000LL +
         static_cast<long long>(stamp.written_nanoseconds);
}

long long wall_clock_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Writes a copy beside the target and renames it over, as the game writes
// its own files, so a page closed halfway never keeps half a file.
bool copy_whole(const fs::path& from, const fs::path& to) {
  std::error_code error;
  const fs::path part = to.string() + kPartExtension;
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, error);
  if (error) return false;
  fs::rename(part, to, error);
  return !error;
}

}  // namespace

SaveMirror::SaveMirror(fs::path game_dir, fs::path save_dir)
    : m_game_dir(std::move(game_dir)), m_save_dir(std::move(save_dir)) {}

void SaveMirror::restore() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(m_save_dir, error)) {
    if (!entry.is_regular_file(error) || entry.path().extension() == kPartExtension) continue;
    copy_whole(entry.path(), m_game_dir / entry.path().filename());
  }
  m_seen = files_now();
  folder_changed();
}

bool SaveMirror::look() {
  if (!folder_changed()) return false;
  bool copied = false;
  std::map<std::string, Seen> now = files_now();
  for (auto file = now.begin(); file != now.end();) {
    const auto before = m_seen.find(file->first);
    if (before != m_seen.end() && before->second == file->second) {
      ++file;
    } else if (copy_whole(m_game_dir / file->first, m_save_dir / file->first)) {
      copied = true;
      ++file;
    } else {
      // Not taken as seen, so the next look tries it again.
      file = now.erase(file);
      m_look_again = true;
    }
  }
  m_seen = std::move(now);
  return copied;
}

bool SaveMirror::folder_changed() {
  const std::optional<os::FileStamp> folder = os::stamp_of(m_game_dir);
  if (!folder) return false;
  const long long stamp = mtime_ns(*folder);
  const bool changed = m_look_again || stamp != m_folder_mtime_ns;
  m_folder_mtime_ns = stamp;
  m_look_again = wall_clock_ns() - stamp < kStampGrainNs;
  return changed;
}

std::map<std::string, SaveMirror::Seen> SaveMirror::files_now() const {
  std::map<std::string, Seen> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(m_game_dir, error)) {
    const std::optional<os::FileInfo> info = os::info_followed(entry.path());
    const std::optional<os::FileStamp> stamp = os::stamp_of(entry.path());
    if (!info || !stamp || info->kind != os::FileKind::regular) continue;
    files[entry.path().filename().string()] = {static_cast<unsigned long long>(stamp->index),
                                               static_cast<long long>(stamp->size),
                                               mtime_ns(*stamp)};
  }
  return files;
}

}  // namespace tavek
