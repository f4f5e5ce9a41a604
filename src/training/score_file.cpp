#include "training/score_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <thread>

#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "services/errors.hpp"
#include "services/number_format.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLineEnd = "\r\n";
constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr std::chrono::milliseconds kFirstLockRetry{1};
constexpr std::chrono::milliseconds kLongestLockRetry{20};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void fail(const std::string& reason) {
  throw_fatal(fatal::kBadFileMode, std::string("writing \"") + kScoreFileName + "\": " + reason);
}

std::string system_reason(const char* what) {
  return std::string(what) + ": " + describe_error(errno);
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// What stands at the score file's name when it is not a file the game can
// read, or nothing. Only regular files are opened: a FIFO would hang the
// start, a device would never end.
std::optional<std::string> not_a_file(const GameFolder& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.dir(), error)) {
    if (!same_name_ignoring_case(entry.path().filename().string(), kScoreFileName)) continue;
    const fs::file_type type = entry.status(error).type();
    if (type == fs::file_type::directory) return "a folder";
    if (type == fs::file_type::fifo) return "a FIFO";
    if (type == fs::file_type::character || type == fs::file_type::block) return "a device";
    if (type == fs::file_type::socket) return "a socket";
  }
  return std::nullopt;
}

// The lock that a save holds from reading the table to renaming the new file
// over it. Closing the file lets go of it, and so does the end of the
// process, however it ends.
class ScoreLock {
 public:
  ScoreLock(const GameFolder& folder, std::chrono::milliseconds wait) {
    const fs::path path = folder.dir() / kScoreLockName;
    // Not through a link: one planted here could make the game create or
    // lock a file anywhere the player may write.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno == ELOOP) fail(std::string("locking: ") + kScoreLockName + " is a link");
    if (m_fd < 0) fail(system_reason("locking"));
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(m_fd);
      fail(std::string("locking: ") + kScoreLockName + " is not a file");
    }
    take(wait);
  }
  ~ScoreLock() { ::close(m_fd); }
  ScoreLock(const ScoreLock&) = delete;
  ScoreLock& operator=(const ScoreLock&) = delete;

 private:
  // Another game's save takes milliseconds; the wait for it grows from a
  // millisecond to a few tens, so a turn is quick and a long wait costs
  // little. It is a wait for another program on the real clock, not one of
  // the game's own, so it does not go through the platform: a headless game
  // on its virtual clock would otherwise give up on a save that is still
  // being written.
  void take(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds retry = kFirstLockRetry;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        const std::string reason = system_reason("locking");
        ::close(m_fd);
        fail(reason);
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        ::close(m_fd);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(wait.count()) / 1000);
        fail("locking: another game held " + std::string(kScoreLockName) + " for " + seconds +
             " seconds");
      }
      std::this_thread::sleep_for(retry);
      retry = std::min(retry * 2, kLongestLockRetry);
    }
  }

  int m_fd = -1;
};

bool is_fresh_name(std::string_view name) {
  const std::string_view prefix = kScoreFreshPrefix;
  return name.size() == prefix.size() + kFreshNameSuffixLength &&
         name.substr(0, prefix.size()) == prefix;
}

// Every new file is written under the lock, so one found while holding it
// was left by a game that was killed while it saved.
void remove_left_behind(const fs::path& dir) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (is_fresh_name(entry.path().filename().string())) ::unlink(entry.path().c_str());
  }
}

// What a save does once it holds the lock: `table_for` says what to write,
// reading the score file as it stands if it needs to. Returns the table
// written.
ScoreEntries replace_locked(const GameFolder& folder, const ScoreSaving& saving,
                            const std::function<ScoreEntries()>& table_for) {
  const ScoreLock lock(folder, saving.lock_wait);
  remove_left_behind(folder.dir());
  const fs::path target = folder.path_for(kScoreFileName);
  // A score file the player may not write is not replaced behind their back,
  // as opening it for output would have refused.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    fail(system_reason("opening"));
  }
  ScoreEntries table = table_for();
  const std::string text = score_file_text(table);
  // The new file takes the old one's permissions, so that a player's choice
  // of who may read the best times survives every record. It is named so
  // that the next save can tell what a killed one left behind.
  WholeFileWriting how;
  how.fresh_prefix = kScoreFreshPrefix;
  how.new_file_permissions = 0644;
  how.durable = true;
  const auto fill = [&](int fd, std::string&) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return write_all_bytes(fd, std::span<const std::uint8_t>(data, text.size()),
                           saving.write_bytes);
  };
  std::string reason;
  if (!replace_whole_file(target, fill, how, reason)) fail(reason);
  return table;
}

}  // namespace

std::string score_file_text(const ScoreEntries& table) {
  std::string text;
  for (int k = 1; k <= kScoreEntries; ++k) text += format_integer(table[k].time) + kLineEnd;
  for (int k = 1; k <= kScoreEntries; ++k) text += table[k].name + kLineEnd;
  return text;
}

int find_score_place(const ScoreEntries& table, int seconds) {
  for (int k = 1; k <= kScoreEntries; ++k) {
    if (table[k].time >= seconds) return k;
  }
  return 0;
}

void place_score(ScoreEntries& table, int place, const ScoreEntry& entry) {
  std::copy_backward(table.begin() + place, table.begin() + kScoreEntries,
                     table.begin() + kScoreEntries + 1);
  table[place] = entry;
}

ScoreEntries save_score_record(const GameFolder& folder, const ScoreEntries& own_table,
                               const ScoreEntry& record, const ScoreSaving& saving) {
  return replace_locked(folder, saving, [&] {
    ScoreEntries table = own_table;
    try {
      table = read_score_file(folder);
    } catch (const FatalError&) {
      // The file went missing or was cut short since the start: this game's
      // own table is the best there is.
    }
    const int place = find_score_place(table, record.time);
    if (place != 0) place_score(table, place, record);
    return table;
  });
}

void save_score_file(const GameFolder& folder, const ScoreEntries& table,
                     const ScoreSaving& saving) {
  replace_locked(folder, saving, [&] { return table; });
}

void save_score_file(const GameFolder& folder, const ScoreEntries& table,
                     const WriteBytes& write_bytes) {
  ScoreSaving saving;
  saving.write_bytes = write_bytes;
  save_score_file(folder, table, saving);
}

ScoreEntries read_score_file(const GameFolder& folder) {
  if (!folder.find(kScoreFileName)) {
    if (const std::optional<std::string> what = not_a_file(folder)) {
      throw_fatal(fatal::kBadFileMode, std::string("opening \"") + kScoreFileName + "\": it is " +
                                           *what + ", not a file");
    }
  }
  TextFile file(folder, kScoreFileName);
  ScoreEntries table;
  for (int entry = 1; entry <= kScoreEntries; ++entry) {
    table[entry].time = parse_score_time(file.read_line());
  }
  for (int entry = 1; entry <= kScoreEntries; ++entry) {
    table[entry].name = parse_score_name(file.read_line());
  }
  return table;
}

void load_score_file(Game& game) { game.ScoreTable = read_score_file(game.device.folder()); }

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
