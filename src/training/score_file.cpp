#include "training/score_file.hpp"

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
#include "game/text_file.hpp"
#include "services/errors.hpp"
#include "services/number_format.hpp"
#include "system/files.hpp"
#include "text/ascii.hpp"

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

// What stands at the score file's name when it is not a file the game can
// read, or nothing. Only regular files are opened: a FIFO would hang the
// start, a device would never end.
std::optional<std::string> not_a_file(const GameFolder& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.dir(), error)) {
    if (!equal_ignoring_case(entry.path().filename().string(), kScoreFileName)) continue;
    const fs::file_type type = entry.status(error).type();
    if (type == fs::file_type::directory) return "a folder";
    if (type == fs::file_type::fifo) return "a FIFO";
    if (type == fs::file_type::character || type == fs::file_type::block) return "a device";
    if (type == fs::file_type::socket) return "a socket";
  }
  return std::nullopt;
}

bool is_fresh_name(std::string_view name) {
  const std::string_view prefix = kScoreFreshPrefix;
  return name.size() == prefix.size() + kFreshNameSuffixLength &&
         name.substr(0, prefix.size()) == prefix;
}

// Opens the lock file, never through a link (one planted here could make the
// game create or lock a file anywhere the player may write). -1 with errno
// set on failure.
int open_lock_file(const fs::path& path) { return os::open_lock_file(path, 0666); }

// Takes an exclusive lock without waiting: true when had; false with errno
// EWOULDBLOCK when another process holds it, or another error.
bool try_lock(int fd) { return os::try_lock_exclusive(fd); }

// What says that the saves of other games are moving: the score file as it
// stands (each save renames a new one over it) and the new files being
// written beside it, with their sizes.
std::string saves_in_progress(const fs::path& dir) {
  std::string seen;
  if (const std::optional<os::FileStamp> stamp = os::stamp_of(dir / kScoreFileName)) {
    seen += std::to_string(stamp->index) + "/" + std::to_string(stamp->size) + "/" +
            std::to_string(stamp->written_seconds) + "." +
            std::to_string(stamp->written_nanoseconds);
  }
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (!is_fresh_name(name)) continue;
    if (const std::optional<os::FileInfo> info = os::info_at(entry.path())) {
      seen += " " + name + "/" + std::to_string(info->size);
    }
  }
  return seen;
}

std::string seconds_text(std::chrono::milliseconds wait) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(wait.count()) / 1000);
  return seconds;
}

// The lock that a save holds from reading the table to renaming the new file
// over it. It is two locks, taken in this order by every game: the lock file,
// which older games take too, and the folder itself. The lock file is checked
// to be the one at its name once it is had, since someone may delete it while
// games save; but a game that had the deleted one before it went may still be
// saving, so the folder, which cannot be deleted while it holds the table, is
// what keeps two saves apart. Where a held lock file cannot be deleted (on
// Windows) the lock file alone keeps them apart, and the folder is not locked.
// Closing the files lets go, and so does the end of the process, however it
// ends.
class ScoreLock {
 public:
  ScoreLock(const GameFolder& folder, const ScoreSaving& saving)
      : m_dir(folder.dir()), m_saving(saving) {
    const fs::path path = m_dir / kScoreLockName;
    m_deadline = std::chrono::steady_clock::now() + saving.lock_wait;
    m_tell_at = std::chrono::steady_clock::now() + saving.tell_after;
    m_seen = saves_in_progress(m_dir);
    for (;;) {
      m_lock_fd = open_lock_file(path);
      if (m_lock_fd < 0 && errno == ELOOP)
        fail(std::string("locking: ") + kScoreLockName + " is a link");
      if (m_lock_fd < 0)
        fail(std::string("locking ") + kScoreLockName + ": " + describe_error(errno));
      const std::optional<os::FileInfo> info = os::info_of(m_lock_fd);
      if (!info || info->kind != os::FileKind::regular) {
        let_go();
        fail(std::string("locking: ") + kScoreLockName + " is not a file");
      }
      wait_for(m_lock_fd, kScoreLockName);
      // Deleted or replaced meanwhile: the lock had is no one else's.
      if (os::identity_of_open(m_lock_fd) == os::identity_at(path)) break;
      os::close_file(m_lock_fd);
      m_lock_fd = -1;
    }
    if (!os::lock_files_can_go_while_held()) return;
    m_folder_fd = os::open_folder(m_dir);
    if (m_folder_fd < 0) {
      const std::string reason = "locking the folder: " + describe_error(errno);
      let_go();
      fail(reason);
    }
    wait_for(m_folder_fd, kScoreLockName);
  }
  ~ScoreLock() { let_go(); }
  ScoreLock(const ScoreLock&) = delete;
  ScoreLock& operator=(const ScoreLock&) = delete;

 private:
  void let_go() {
    if (m_folder_fd >= 0) os::close_file(m_folder_fd);
    if (m_lock_fd >= 0) os::close_file(m_lock_fd);
    m_folder_fd = m_lock_fd = -1;
  }

  // Another game's save takes milliseconds, and several may be queued; the
  // wait between tries grows from a millisecond to a few tens, so a turn is
  // quick and a long wait costs little. It is a wait for other programs on
  // the real clock, not one of the game's own, so it does not go through the
  // platform: a headless game on its virtual clock would otherwise give up on
  // a save that is still being written.
  void wait_for(int fd, const char* name) {
    std::chrono::milliseconds retry = kFirstLockRetry;
    while (!try_lock(fd)) {
      if (errno != EWOULDBLOCK) {
        const std::string reason = std::string("locking ") + name + ": " + describe_error(errno);
        let_go();
        fail(reason);
      }
      const auto now = std::chrono::steady_clock::now();
      const std::string seen = saves_in_progress(m_dir);
      if (seen != m_seen) {
        m_seen = seen;
        m_deadline = now + m_saving.lock_wait;
      }
      if (!m_told && now >= m_tell_at && m_saving.waiting) {
        m_told = true;
        m_saving.waiting();
      }
      if (now >= m_deadline) {
        let_go();
        fail("locking: another game held " + std::string(kScoreLockName) + " for " +
             seconds_text(m_saving.lock_wait) +
             " seconds without saving; end it (or remove the lock file if no game runs) and "
             "play again");
      }
      std::this_thread::sleep_for(retry);
      retry = std::min(retry * 2, kLongestLockRetry);
    }
  }

  fs::path m_dir;
  const ScoreSaving& m_saving;
  int m_lock_fd = -1;
  int m_folder_fd = -1;
  std::chrono::steady_clock::time_point m_deadline;
  std::chrono::steady_clock::time_point m_tell_at;
  std::string m_seen;
  bool m_told = false;
};

// A new file that a killed game left behind: its writer holds a lock on it
// for as long as it writes, so one that can be locked has no live writer. A
// link of that name was planted, and goes too (the link, not what it points
// at).
bool left_behind(const fs::path& path) {
  const int fd = os::open_unfollowed(path);
  if (fd < 0) return errno == ELOOP;
  const bool dead = try_lock(fd);
  os::close_file(fd);
  return dead;
}

void remove_left_behind(const fs::path& dir) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (!is_fresh_name(entry.path().filename().string())) continue;
    if (left_behind(entry.path())) os::remove_file(entry.path());
  }
}

// What a save does once it holds the lock: `table_for` says what to write,
// reading the score file as it stands if it needs to. Returns the table
// written, and a warning if the folder could not be flushed after the rename.
ScoreSave replace_locked(const GameFolder& folder, const ScoreSaving& saving,
                         const std::function<ScoreEntries()>& table_for) {
  const ScoreLock lock(folder, saving);
  remove_left_behind(folder.dir());
  const fs::path target = folder.path_for(kScoreFileName);
  // A score file the player may not write is not replaced behind their back,
  // as opening it for output would have refused.
  if (os::is_there(target) && !os::may_write(target)) {
    fail(system_reason("opening"));
  }
  ScoreSave save;
  save.table = table_for();
  const std::string text = score_file_text(save.table);
  // The new file takes the old one's permissions, so that a player's choice
  // of who may read the best times survives every record. It is named so
  // that the next save can tell what a killed one left behind.
  WholeFileWriting how;
  how.fresh_prefix = kScoreFreshPrefix;
  how.new_file_permissions = 0644;
  how.durable = true;
  how.flush = saving.flush;
  how.folder_flush_warning = &save.warning;
  how.sharing_wait = saving.sharing_wait;
  const auto fill = [&](int fd, std::string&) {
    // Held while it is written, so that no other save takes it for a
    // killed game's.
    try_lock(fd);
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return write_all_bytes(fd, std::span<const std::uint8_t>(data, text.size()),
                           saving.write_bytes);
  };
  std::string reason;
  if (!replace_whole_file(target, fill, how, reason)) fail(reason);
  return save;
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

ScoreSave save_score_record(const GameFolder& folder, const ScoreEntries& own_table,
                            const ScoreEntry& record, const ScoreSaving& saving) {
  bool kept = false;
  ScoreSave save = replace_locked(folder, saving, [&] {
    ScoreEntries table = own_table;
    try {
      table = read_score_file(folder);
    } catch (const FatalError&) {
      // The file went missing or was cut short since the start: this game's
      // own table is the best there is.
    }
    const int place = find_score_place(table, record.time);
    kept = place != 0;
    if (kept) place_score(table, place, record);
    return table;
  });
  save.record_kept = kept;
  return save;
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
  // A file far larger than any score file (a sparse file of gigabytes) is
  // refused at once, rather than read to its end line by line.
  if (const std::optional<fs::path> found = folder.find(kScoreFileName)) {
    const RegularFile probe(*found);
    if (probe.is_open() && probe.size() > kMaxScoreFileBytes) {
      throw_fatal(fatal::kBadFileMode, std::string("opening \"") + kScoreFileName + "\": it is " +
                                           std::to_string(probe.size()) +
                                           " bytes, far too long for a score file");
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
