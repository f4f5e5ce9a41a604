#include "training/score_lock.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <thread>

#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "services/errors.hpp"
#include "system/files.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kFirstLockRetry{1};
constexpr std::chrono::milliseconds kLongestLockRetry{20};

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
    if (!is_fresh_score_name(name)) continue;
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

// The permissions and group a new lock file takes: those of the table, so
// that whoever may write the table may lock it, and no one else; its owner
// may always open it again. Whoever may only read the table may not read the
// lock file either: a read lock on it would hold every save back.
struct LockFileMode {
  mode_t permissions = 0666;
  std::optional<std::uint32_t> group;
};

LockFileMode lock_file_mode(const fs::path& table) {
  LockFileMode mode;
  const std::optional<os::FileInfo> info = os::info_at(table);
  if (info && info->kind == os::FileKind::regular) {
    mode_t permissions = info->permissions & 0666;
    for (const mode_t write_bit : {0200, 0020, 0002}) {
      if ((permissions & write_bit) == 0) permissions &= ~(write_bit << 1);
    }
    mode.permissions = permissions | 0600;
    mode.group = info->group;
  }
  return mode;
}

// A new file that a killed game left behind: its writer holds a lock on it
// for as long as it writes, so one that can be locked has no live writer. A
// link of that name was planted, and goes too (the link, not what it points
// at).
bool left_behind(const fs::path& path) {
  const int fd = os::open_unfollowed(path);
  if (fd < 0) return errno == ELOOP;
  const bool dead = os::try_lock_exclusive(fd);
  os::close_file(fd);
  return dead;
}

}  // namespace

void fail_score_save(const std::string& reason) {
  throw_fatal(fatal::kBadFileMode, std::string("writing \"") + kScoreFileName + "\": " + reason);
}

bool is_fresh_score_name(std::string_view name) {
  const std::string_view prefix = kScoreFreshPrefix;
  return name.size() == prefix.size() + kFreshNameSuffixLength &&
         name.substr(0, prefix.size()) == prefix;
}

void remove_left_behind(const fs::path& dir) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (!is_fresh_score_name(entry.path().filename().string())) continue;
    if (left_behind(entry.path())) os::remove_file(entry.path());
  }
}

ScoreLock::ScoreLock(const GameFolder& folder, const ScoreSaving& saving)
    : m_dir(folder.dir()), m_path(m_dir / kScoreLockName), m_saving(saving) {
  m_started = std::chrono::steady_clock::now();
  m_deadline = m_started + saving.lock_wait;
  m_seen = saves_in_progress(m_dir);
  const LockFileMode mode = lock_file_mode(folder.path_for(kScoreFileName));
  m_permissions = mode.permissions;
  m_group = mode.group;
  std::chrono::milliseconds retry = kFirstLockRetry;
  for (;;) {
    m_fd = open_lock();
    wait_for_lock(m_fd);
    // Deleted or replaced meanwhile: the lock had is no one else's.
    if (!still_held()) {
      let_go();
      continue;
    }
    if (!os::lock_files_can_go_while_held()) break;
    // A game still holding a lock file since deleted may be saving: the
    // save that looks last finds the other's file and waits for it.
    say_this_save_is_under_way();
    if (!another_save_under_way()) break;
    let_go();
    check_the_wait();
    std::this_thread::sleep_for(retry);
    retry = std::min(retry * 2, kLongestLockRetry);
  }
}

int ScoreLock::open_lock() {
  bool created = false;
  const int fd = os::open_lock_file(m_path, m_permissions, &created);
  if (fd < 0 && errno == ELOOP)
    fail_score_save(std::string("locking: ") + kScoreLockName + " is a link");
  if (fd < 0 && errno == EACCES && os::may_write_in_folder(m_dir)) {
    // Made by a player whose group the others are not in (or by an older
    // game, which made it for reading only).
    fail_score_save(std::string("locking ") + kScoreLockName + ": " + describe_error(EACCES) +
                    " (only a player who may write it may save: its owner can give it to the "
                    "players' group, or remove it while no game runs)");
  }
  if (fd < 0) {
    fail_score_save(std::string("locking ") + kScoreLockName + ": " + describe_error(errno));
  }
  const std::optional<os::FileInfo> info = os::info_of(fd);
  if (!info || info->kind != os::FileKind::regular) {
    os::close_file(fd);
    fail_score_save(std::string("locking: ") + kScoreLockName + " is not a file");
  }
  if (created) give_the_tables_mode(fd);
  return fd;
}

void ScoreLock::give_the_tables_mode(int fd) const {
  // The group first, so that the permissions are never a stranger's.
  if (m_group) os::set_group(fd, *m_group);
  os::set_permissions(fd, m_permissions);
}

// The file is made for its maker alone, and locked before anyone else may
// open it; another save removes one only while it holds it locked (a killed
// game's), so once this save has it locked and finds it still at its name,
// it stays there until this save removes it.
void ScoreLock::say_this_save_is_under_way() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path path;
    const int fd = create_unique_file(m_dir, kScoreSavingPrefix, 0600, path);
    if (fd < 0) {
      const std::string reason =
          std::string("locking: making ") + kScoreSavingPrefix + "...: " + describe_error(errno);
      let_go();
      fail_score_save(reason);
    }
    if (os::try_write_lock(fd) && os::identity_of_open(fd) == os::identity_at(path)) {
      give_the_tables_mode(fd);
      m_under_way_fd = fd;
      m_under_way_path = path;
      return;
    }
    os::close_file(fd);
  }
  let_go();
  fail_score_save(std::string("locking: ") + kScoreSavingPrefix +
                  "... was taken away as soon as it was made");
}

bool ScoreLock::another_save_under_way() const {
  bool under_way = false;
  std::error_code error;
  const std::string_view prefix = kScoreSavingPrefix;
  for (const fs::directory_entry& entry : fs::directory_iterator(m_dir, error)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    if (name.size() != prefix.size() + kFreshNameSuffixLength || name.rfind(prefix, 0) != 0 ||
        path.filename() == m_under_way_path.filename()) {
      continue;
    }
    bool created = false;
    const int fd = os::open_lock_file(path, m_permissions, &created);
    if (fd < 0) {
      // A link planted there goes; a file this player may not write is
      // none that a save made, and no save waits for it.
      if (errno == ELOOP) os::remove_file(path);
      continue;
    }
    if (os::try_write_lock(fd)) {
      // No one holds it: a killed game's (or gone since it was listed).
      if (os::identity_of_open(fd) == os::identity_at(path)) os::remove_file(path);
    } else if (errno == EWOULDBLOCK) {
      under_way = true;
    }
    os::close_file(fd);
  }
  return under_way;
}

ScoreLock::~ScoreLock() { let_go(); }

bool ScoreLock::still_held() const {
  return m_fd >= 0 && os::identity_of_open(m_fd) == os::identity_at(m_path);
}

void ScoreLock::let_go() {
  if (m_under_way_fd >= 0) {
    os::remove_file(m_under_way_path);
    os::close_file(m_under_way_fd);
  }
  m_under_way_fd = -1;
  m_under_way_path.clear();
  if (m_fd >= 0) os::close_file(m_fd);
  m_fd = -1;
}

// Another game's save takes milliseconds, and several may be queued; the
// wait between tries grows from a millisecond to a few tens, so a turn is
// quick and a long wait costs little. It is a wait for other programs on the
// real clock, not one of the game's own, so it does not go through the
// platform: a headless game on its virtual clock would otherwise give up on
// a save that is still being written. Saves that move (the score file
// replaced, a new file growing) stretch the wait, but never past
// `longest_wait`: a file that someone makes grow for ever holds no save up
// for ever.
void ScoreLock::wait_for_lock(int fd) {
  std::chrono::milliseconds retry = kFirstLockRetry;
  while (!os::try_write_lock(fd)) {
    if (errno != EWOULDBLOCK) {
      const std::string reason =
          std::string("locking ") + kScoreLockName + ": " + describe_error(errno);
      let_go();
      fail_score_save(reason);
    }
    check_the_wait();
    std::this_thread::sleep_for(retry);
    retry = std::min(retry * 2, kLongestLockRetry);
  }
}

void ScoreLock::check_the_wait() {
  const auto now = std::chrono::steady_clock::now();
  const std::string seen = saves_in_progress(m_dir);
  if (seen != m_seen) {
    m_seen = seen;
    m_deadline = now + m_saving.lock_wait;
  }
  if (!m_told && now >= m_started + m_saving.tell_after && m_saving.waiting) {
    m_told = true;
    m_saving.waiting();
  }
  if (now >= m_started + m_saving.longest_wait) {
    let_go();
    fail_score_save("locking: " + std::string(kScoreLockName) + " was held for " +
                    seconds_text(m_saving.longest_wait) +
                    " seconds by other games or programs; end them and play again");
  }
  if (now >= m_deadline) {
    let_go();
    fail_score_save("locking: another game held " + std::string(kScoreLockName) + " for " +
                    seconds_text(m_saving.lock_wait) +
                    " seconds without saving; end it and play again");
  }
}

}  // namespace tavek
