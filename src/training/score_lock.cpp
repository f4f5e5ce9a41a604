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
// may always open it again.
struct LockFileMode {
  mode_t permissions = 0666;
  std::optional<std::uint32_t> group;
};

LockFileMode lock_file_mode(const fs::path& table) {
  LockFileMode mode;
  const std::optional<os::FileInfo> info = os::info_at(table);
  if (info && info->kind == os::FileKind::regular) {
    mode.permissions = (info->permissions & 0666) | 0600;
    mode.group = info->group;
  }
  return mode;
}

// A new file that a killed game left behind: its writer holds a lock on it
// for as long as it writes, so one that can be locked has no live writer. A
// link of that name was planted, and goes too (the link, not what it points
// at).
bool left_behind(const fs::path& path, bool links_only) {
  const int fd = os::open_unfollowed(path);
  if (fd < 0) return errno == ELOOP;
  if (links_only) {
    os::close_file(fd);
    return false;
  }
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

void remove_left_behind(const fs::path& dir, bool links_only) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (!is_fresh_score_name(entry.path().filename().string())) continue;
    if (left_behind(entry.path(), links_only)) os::remove_file(entry.path());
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
  for (;;) {
    m_fd = open_lock(m_made);
    wait_for_lock(m_fd);
    // Deleted or replaced meanwhile: the lock had is no one else's.
    if (still_held()) break;
    os::close_file(m_fd);
    m_fd = -1;
  }
}

int ScoreLock::open_lock(bool& created) {
  created = false;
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

bool ScoreLock::take_the_one_at_its_name() {
  bool created = false;
  const int fd = os::open_lock_file(m_path, m_permissions, &created);
  if (fd < 0) return false;
  if (created) give_the_tables_mode(fd);
  if (!os::try_write_lock(fd) || os::identity_of_open(fd) != os::identity_at(m_path)) {
    os::close_file(fd);
    return false;
  }
  // Games still waiting on the deleted file find, once they have it, that
  // it is gone, and wait for this one.
  let_go();
  m_fd = fd;
  m_made = created;
  return true;
}

ScoreLock::~ScoreLock() { let_go(); }

bool ScoreLock::still_held() const {
  return m_fd >= 0 && os::identity_of_open(m_fd) == os::identity_at(m_path);
}

void ScoreLock::let_go() {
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
    std::this_thread::sleep_for(retry);
    retry = std::min(retry * 2, kLongestLockRetry);
  }
}

}  // namespace tavek
