#include "training/score_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "services/errors.hpp"
#include "services/number_format.hpp"

namespace tavek {
namespace {

constexpr const char* kLineEnd = "\r\n";

[[noreturn]] void fail(const std::string& reason) {
  throw_fatal(fatal::kBadFileMode, std::string("writing \"") + kScoreFileName + "\": " + reason);
}

std::string system_reason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Writes every byte, going on after short writes. Returns false with errno set.
bool write_all(int fd, const std::string& text, const WriteBytes& write_bytes) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write_bytes(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the new file and flushes it to disk. Returns an empty text on
// success, else the reason.
std::string write_new_file(const std::filesystem::path& path, const std::string& text,
                           const WriteBytes& write_bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return system_reason("creating");
  std::string reason;
  if (!write_all(fd, text, write_bytes)) {
    reason = system_reason("writing");
  } else if (::fsync(fd) != 0) {
    reason = system_reason("flushing");
  }
  if (::close(fd) != 0 && reason.empty()) reason = system_reason("closing");
  if (!reason.empty()) ::unlink(path.c_str());
  return reason;
}

// Makes the rename itself durable.
std::string sync_folder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return system_reason("opening the folder");
  std::string reason;
  if (::fsync(fd) != 0) reason = system_reason("flushing the folder");
  ::close(fd);
  return reason;
}

}  // namespace

std::string score_file_text(const ScoreEntries& table) {
  std::string text;
  for (int k = 1; k <= kScoreEntries; ++k) text += format_integer(table[k].time) + kLineEnd;
  for (int k = 1; k <= kScoreEntries; ++k) text += table[k].name + kLineEnd;
  return text;
}

void save_score_file(const GameFolder& folder, const ScoreEntries& table,
                     const WriteBytes& write_bytes) {
  const std::filesystem::path target = folder.path_for(kScoreFileName);
  std::filesystem::path fresh = target;
  fresh += ".new";
  const std::string reason = write_new_file(fresh, score_file_text(table), write_bytes);
  if (!reason.empty()) fail(reason);
  if (::rename(fresh.c_str(), target.c_str()) != 0) {
    const std::string rename_reason = system_reason("replacing");
    ::unlink(fresh.c_str());
    fail(rename_reason);
  }
  const std::string sync_reason = sync_folder(target.parent_path());
  if (!sync_reason.empty()) fail(sync_reason);
}

void save_score_file(const GameFolder& folder, const ScoreEntries& table) {
  save_score_file(folder, table, ::write);
}

}  // namespace tavek
