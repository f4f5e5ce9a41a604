#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/game_folder.hpp"
#include "training/score_file.hpp"

namespace tavek {

// Ends the save with "Bad file mode in writing "Scores.VKD": REASON".
[[noreturn]] void fail_score_save(const std::string& reason);

// The lock that a save holds from reading the table to renaming the new file
// over it: a write lock on Scores.VKD.lock, which only a player who may write
// the lock file can hold (one who may only read the folder can lock nothing
// a save waits for). The lock file is made with the table's group and no
// wider permissions than the table's, so that every player who may save may
// lock it. Closing the file lets go, and so does the end of the process,
// however it ends.
class ScoreLock {
 public:
  // Waits for the lock, telling the player through `saving.waiting` once
  // the wait has lasted `saving.tell_after`. Ends the save with a message
  // naming the lock file when it cannot be had in time.
  ScoreLock(const GameFolder& folder, const ScoreSaving& saving);
  ~ScoreLock();
  ScoreLock(const ScoreLock&) = delete;
  ScoreLock& operator=(const ScoreLock&) = delete;

  // Whether the lock file locked is still the one at its name.
  bool still_held() const;

  // Someone who may write the folder may delete the lock file while a game
  // holds it, and another game may then lock a new one at its name and
  // save. A save whose lock file went asks this just before its rename: it
  // takes the lock file now at the name if nothing holds it (true), and
  // then checks that the score file is still the one it read; false when
  // another game holds it, and the save must start again.
  bool take_the_one_at_its_name();

  // Whether this game made the lock file it holds. It then cannot know that
  // no other save is under way (one holding a lock file someone deleted),
  // so it leaves any new files it finds alone.
  bool made_the_lock_file() const { return m_made; }

 private:
  void let_go();
  void wait_for_lock(int fd);
  // Opens (or makes) the lock file at its name; ends the save when it
  // cannot be opened.
  int open_lock(bool& created);
  // A lock file this game made takes the table's group and permissions.
  void give_the_tables_mode(int fd) const;

  std::filesystem::path m_dir;
  std::filesystem::path m_path;
  const ScoreSaving& m_saving;
  mode_t m_permissions = 0666;
  std::optional<std::uint32_t> m_group;
  int m_fd = -1;
  bool m_made = false;
  std::chrono::steady_clock::time_point m_started;
  std::chrono::steady_clock::time_point m_deadline;
  std::string m_seen;
  bool m_told = false;
};

// Whether `name` is one of the new files saves write (kScoreFreshPrefix and
// six letters or digits).
bool is_fresh_score_name(std::string_view name);

// Removes the new files that killed saves left beside the score file, and
// links planted at such names; one a live save is writing is left alone.
// With `links_only`, only the links go: the caller cannot tell a live save's
// new file, between its writing and its rename, from a killed one's.
void remove_left_behind(const std::filesystem::path& dir, bool links_only = false);

}  // namespace tavek
