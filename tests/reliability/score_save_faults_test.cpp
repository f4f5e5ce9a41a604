// The score file under faults made on purpose: writes that fail part-way, a
// folder or a file the player may not write, a full disk, and the game killed
// while it saves. Whatever happens the folder holds the old table or the new
// one, whole, and a failure ends the game with its own message and status 1.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <sstream>
#include <thread>

#include "reliability/child_process.hpp"
#include "reliability/record_run.hpp"
#include "reliability/slow_disk.hpp"
#include "services/errors.hpp"
#include "services/program.hpp"
#include "support/failing_writes.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"
#include "training/score_file.hpp"
#include "training/training_scene.hpp"

namespace tavek {
namespace {

using testing::ChildEnd;
using testing::failing_after;
using testing::file_text;
using testing::fresh_files_left;
using testing::HeadlessDevice;
using testing::ProcessLimits;
using testing::RecordRun;
using testing::TempFolder;

mode_t permissions_of(const std::filesystem::path& path) {
  struct stat s {};
  ::stat(path.c_str(), &s);
  return s.st_mode & 07777;
}

// Table number n: fifteen ascending times and names that say which table it
// is, so a file read back names the table it holds.
ScoreEntries numbered_table(int n) {
  ScoreEntries table;
  for (int k = 1; k <= kScoreEntries; ++k) {
    table[k] = {static_cast<std::int16_t>(100 * k + n % 100), std::to_string(n)};
  }
  return table;
}

// What a save leaves beside the score file: its lock, and nothing else.
const std::vector<std::string> kScoreFileAndLock = {kScoreFileName, kScoreLockName};

std::vector<std::string> file_names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every length a write can stop at, from nothing to one byte short of the
// whole file: the save ends the game with "Bad file mode", shown on the screen
// with status 1, and the old file stays whole with nothing left beside it.
TEST(ScoreSaveFaults, AWriteFailingAfterAnyNumberOfBytesKeepsTheOldFile) {
  const std::string old_text = score_file_text(numbered_table(1));
  const ScoreEntries fresh = numbered_table(2);
  const std::size_t full = score_file_text(fresh).size();
  for (std::size_t budget = 0; budget <= full; ++budget) {
    SCOPED_TRACE("failing after " + std::to_string(budget) + " of " + std::to_string(full));
    HeadlessDevice d(HeadlessDevice::script_options(""));
    d.folder.write(kScoreFileName, old_text);
    const int status = run_program(
        d.device, [&] { save_score_file(d.device.folder(), fresh, failing_after(budget)); });
    if (budget == full) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(file_text(d.folder.path() / kScoreFileName), score_file_text(fresh));
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(file_text(d.folder.path() / kScoreFileName), old_text);
      EXPECT_EQ(testing::row_text(d.device.screen(), 1).rfind("Bad file mode in writing", 0), 0u)
          << testing::row_text(d.device.screen(), 1);
    }
    EXPECT_EQ(file_names(d.folder.path()), kScoreFileAndLock);
  }
}

TEST(ScoreSaveFaults, TheRewrittenFileKeepsItsPermissions) {
  const ScoreEntries fresh = numbered_table(3);
  for (const mode_t mode : {0600, 0640, 0644, 0660, 0604, 0664}) {
    SCOPED_TRACE(mode);
    TempFolder folder;
    folder.write(kScoreFileName, score_file_text(numbered_table(1)));
    ::chmod((folder.path() / kScoreFileName).c_str(), mode);
    save_score_file(GameFolder(folder.path()), fresh);
    EXPECT_EQ(permissions_of(folder.path() / kScoreFileName), mode);
    EXPECT_EQ(file_text(folder.path() / kScoreFileName), score_file_text(fresh));
  }
}

TEST(ScoreSaveFaults, APlayerWhoMayNotWriteKeepsTheOldFile) {
  const struct {
    const char* what;
    mode_t folder_mode;
    mode_t file_mode;
    int status;
    bool lock_locked_out = false;  // a lock file of someone else's, of mode 000
  } cases[] = {
      {"folder and file writable", 0755, 0644, 0},
      {"folder read-only", 0555, 0644, 1},
      {"lock file of mode 000", 0755, 0644, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordRun run;
    run.hand_to_player();
    const std::string old_text = file_text(run.score_path());
    const std::string recorded = run.recorded_text();
    ::chmod(run.score_path().c_str(), c.file_mode);
    if (c.lock_locked_out) {
      run.game.write(kScoreLockName, "");
      ::chmod((run.game.path() / kScoreLockName).c_str(), 0);
    }
    ::chmod(run.game.path().c_str(), c.folder_mode);
    ProcessLimits unprivileged;
    unprivileged.unprivileged = true;
    const ChildEnd end = run.play(unprivileged);
    ::chmod(run.game.path().c_str(), 0755);
    EXPECT_EQ(end.status, c.status) << end.errors;
    EXPECT_EQ(file_text(run.score_path()), c.status == 0 ? recorded : old_text);
    EXPECT_EQ(permissions_of(run.score_path()), c.file_mode);
    if (c.status != 0) {
      EXPECT_NE(end.errors.find("Bad file mode in writing \"Scores.VKD\""), std::string::npos)
          << end.errors;
      EXPECT_NE(end.errors.find(std::strerror(EACCES)), std::string::npos) << end.errors;
      if (c.lock_locked_out) {
        EXPECT_NE(end.errors.find("locking Scores.VKD.lock: "), std::string::npos) << end.errors;
      }
      EXPECT_EQ(fresh_files_left(run.game.path()), 0);
    }
  }
}

// The records kept beside the score file, as "time name" lines.
std::vector<std::string> kept_records(const std::filesystem::path& dir) {
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(kScoreKeptPrefix, 0) != 0) continue;
    const std::vector<std::string> lines = split_lines(file_text(entry.path()));
    kept.push_back(lines.size() == 2 ? lines[0] + lines[1] : "(" + file_text(entry.path()) + ")");
  }
  return kept;
}

// A score file that no one may write (chmod a-w, Windows' read-only mark)
// is not replaced behind the player's back, but the record is not lost for
// it: it is kept beside the file, the player is told what to do, and the
// game ends well. Once the file may be written, the next start puts the
// record in the table. Before, the game ended with status 1 and the record
// was lost.
TEST(ScoreSaveFaults, AReadOnlyScoreFileKeepsTheRecordBesideIt) {
  RecordRun run;
  run.hand_to_player();
  const std::string old_text = file_text(run.score_path());
  const std::string recorded = run.recorded_text();
  ::chmod(run.score_path().c_str(), 0444);
  ProcessLimits unprivileged;
  unprivileged.unprivileged = true;
  const ChildEnd end = run.play(unprivileged);
  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_NE(end.errors.find("Scores.VKD is read-only, so the record is kept beside it"),
            std::string::npos)
      << end.errors;
  EXPECT_EQ(file_text(run.score_path()), old_text);
  EXPECT_EQ(kept_records(run.game.path()), std::vector<std::string>{" 0 ME"});

  // Writable again: the next start saves the kept record into the table.
  ::chmod(run.score_path().c_str(), 0644);
  run.scripts.write("nothing.keys", "");
  const ChildEnd next =
      testing::run_game_process({"--headless", "--game-dir", run.game.path().string(), "--keys",
                                 (run.scripts.path() / "nothing.keys").string()},
                                unprivileged);
  EXPECT_EQ(next.status, 0) << next.errors;
  EXPECT_EQ(file_text(run.score_path()), recorded);
  EXPECT_TRUE(kept_records(run.game.path()).empty());
}

// A file-size limit on the game's process stands in for a full disk: the
// write fails part-way (a limit of 0 refuses the first byte) and the game
// ends with its message instead of being killed by the limit's signal.
TEST(ScoreSaveFaults, AFullDiskKeepsTheOldFile) {
  RecordRun probe;
  const rlim_t full = probe.recorded_text().size();
  for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{64}, full - 1, full}) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    RecordRun run;
    const std::string old_text = file_text(run.score_path());
    const std::string recorded = run.recorded_text();
    ProcessLimits limited;
    limited.file_size_bytes = limit;
    const ChildEnd end = run.play(limited);
    if (limit == full) {
      EXPECT_EQ(end.status, 0) << end.errors;
      EXPECT_EQ(file_text(run.score_path()), recorded);
    } else {
      EXPECT_EQ(end.status, 1) << end.errors;
      EXPECT_EQ(file_text(run.score_path()), old_text);
      EXPECT_NE(end.errors.find("Bad file mode in writing \"Scores.VKD\""), std::string::npos)
          << end.errors;
      EXPECT_NE(end.errors.find(std::strerror(EFBIG)), std::string::npos) << end.errors;
    }
    EXPECT_EQ(fresh_files_left(run.game.path()), 0);
  }
}

// A child saves table after table until it is killed; after every kill the
// file holds one whole table, never an older one than before the kill.
TEST(ScoreSaveFaults, KilledWhileSavingTheFileIsTheOldTableOrTheNew) {
  constexpr int kKills = 200;
  constexpr int kTablesPerChild = 1000000;
  TempFolder folder;
  const GameFolder game_folder(folder.path());
  folder.write(kScoreFileName, score_file_text(numbered_table(0)));
  const std::filesystem::path score_path = folder.path() / kScoreFileName;
  std::mt19937 random(13);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int last_table = 0;
  int killed_mid_save = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    const int first_table = kill * kTablesPerChild;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        for (int n = first_table;; ++n) save_score_file(game_folder, numbered_table(n));
      } catch (...) {
      }
      ::_exit(3);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, status " << status;
    killed_mid_save += fresh_files_left(folder.path()) > 0;

    const std::string text = file_text(score_path);
    const std::vector<std::string> lines = split_lines(text);
    ASSERT_EQ(lines.size(), 30u) << "after kill " << kill << ":\n" << text;
    const int table = std::stoi(lines[15]);
    ASSERT_EQ(text, score_file_text(numbered_table(table))) << "after kill " << kill;
    ASSERT_GE(table, last_table) << "an older table came back after kill " << kill;
    last_table = table;
  }
  // Nearly every kill lands inside a save; at least some must have, or the
  // loop proved nothing.
  EXPECT_GT(killed_mid_save, 0);
  RecordProperty("kills_inside_a_save", killed_mid_save);
  // The next save after a kill removes whatever the kill left beside the file.
  save_score_file(game_folder, numbered_table(1));
  EXPECT_EQ(file_text(score_path), score_file_text(numbered_table(1)));
  EXPECT_EQ(file_names(folder.path()), kScoreFileAndLock);
}

// The new table is in place once the rename took: a flush of the folder
// failing after it (a disk that fails its flushes) is said as a warning, and
// the game goes on to end well, the record kept.
TEST(ScoreSaveFaults, AFailedFolderFlushAfterTheRenameIsAWarning) {
  RecordRun run;
  const std::string recorded = run.recorded_text();
  const ChildEnd end = run.play(testing::slow_disk(0, true));
  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_NE(end.errors.find("warning: the best times were saved, but flushing the folder: " +
                            std::string(std::strerror(EIO))),
            std::string::npos)
      << end.errors;
  EXPECT_EQ(file_text(run.score_path()), recorded);
  EXPECT_EQ(fresh_files_left(run.game.path()), 0);
}

}  // namespace
}  // namespace tavek
