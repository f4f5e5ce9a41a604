#include "training/score_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "services/errors.hpp"
#include "services/number_format.hpp"

namespace tavek {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr char kBlank = ' ';
constexpr char kQuote = '"';

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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

// The permissions the new file takes: those of the file it replaces, so that
// a player's choice of who may read the best times survives every record.
// Nothing when there is no old file; the new one then gets the usual ones.
std::optional<mode_t> old_permissions(const std::filesystem::path& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) return std::nullopt;
  return old.st_mode & 07777;
}

// Writes the new file and flushes it to disk. Returns an empty text on
// success, else the reason.
std::string write_new_file(const std::filesystem::path& path, const std::string& text,
                           std::optional<mode_t> permissions, const WriteBytes& write_bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return system_reason("creating");
  std::string reason;
  if (permissions && ::fchmod(fd, *permissions) != 0) {
    reason = system_reason("setting the permissions");
  } else if (!write_all(fd, text, write_bytes)) {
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
  // A score file the player may not write is not replaced behind their back,
  // as opening it for output would have refused.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    fail(system_reason("opening"));
  }
  const std::string reason =
      write_new_file(fresh, score_file_text(table), old_permissions(target), write_bytes);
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

void load_score_file(Game& game) {
  TextFile file(game.device.folder(), kScoreFileName);
  for (int entry = 1; entry <= kScoreEntries; ++entry) {
    game.ScoreTable[entry].time = parse_score_time(file.read_line());
  }
  for (int entry = 1; entry <= kScoreEntries; ++entry) {
    game.ScoreTable[entry].name = parse_score_name(file.read_line());
  }
}

std::int16_t parse_score_time(std::string_view line) {
  constexpr long kMin = std::numeric_limits<std::int16_t>::min();
  constexpr long kMax = std::numeric_limits<std::int16_t>::max();
  std::size_t i = line.find_first_not_of(kBlank);
  if (i == std::string_view::npos) return kUnreadableScoreTime;
  const bool negative = line[i] == '-';
  if (line[i] == '-' || line[i] == '+') ++i;

  const std::size_t first_digit = i;
  long value = 0;
  for (; i < line.size() && is_digit(line[i]); ++i) {
    // Past the range the exact value no longer matters; stopping here keeps a
    // line of many digits from overflowing.
    if (value <= kMax + 1) value = value * 10 + (line[i] - '0');
  }
  if (i == first_digit) return kUnreadableScoreTime;
  if (i < line.size() && line[i] != kBlank && line[i] != ',') return kUnreadableScoreTime;
  if (negative) value = -value;
  if (value < kMin || value > kMax) return kUnreadableScoreTime;
  return static_cast<std::int16_t>(value);
}

std::string parse_score_name(std::string_view line) {
  const std::size_t start = line.find_first_not_of(kBlank);
  if (start == std::string_view::npos) return {};
  if (line[start] == kQuote) {
    const std::size_t close = line.find(kQuote, start + 1);
    const std::size_t length =
        close == std::string_view::npos ? std::string_view::npos : close - start - 1;
    return std::string(line.substr(start + 1, length));
  }
  const std::size_t end = line.find_last_not_of(kBlank);
  return std::string(line.substr(start, end - start + 1));
}

}  // namespace tavek
