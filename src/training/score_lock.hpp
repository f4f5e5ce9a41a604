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
//
// Someone who may write the folder may delete the lock file while a game
// holds it, and another game may then lock a new one at its name. Where
// that can happen, the lock is had only once its holder has made, and holds
// locked, a file of its own (kScoreSavingPrefix) and found no other such
// file held: of two saves that overlap, the later to look sees the other's
// and waits for it, whatever happened to the lock file meanwhile.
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

 private:
  void let_go();
  void wait_for_lock(int fd);
  // Ends the save when the wait has lasted too long; tells the player once
  // it has lasted `tell_after`.
  void check_the_wait();
  // Opens (or makes) the lock file at its name; ends the save when it
  // cannot be opened.
  int open_lock();
  // A lock file this game made takes the table's group and permissions.
  void give_the_tables_mode(int fd) const;
  // Makes this save's own file beside the table and locks it.
  void say_this_save_is_under_way();
  // Whether another game holds its save's file; removes those that killed
  // games left.
  bool another_save_under_way() const;

  std::filesystem::path m_dir;
  std::filesystem::path m_path;
  const ScoreSaving& m_saving;
  mode_t m_permissions = 0666;
  std::optional<std::uint32_t> m_group;
  int m_fd = -1;
  std::filesystem::path m_under_way_path;
  int m_under_way_fd = -1;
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
// Called under the lock, when no other save can be under way.
void remove_left_behind(const std::filesystem::path& dir);

}  // namespace tavek
