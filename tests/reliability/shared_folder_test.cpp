// A game folder shared: two games saving records at the same moment, one of
// them killed while it saves, and links planted by someone else who may
// write the folder. Every record that belongs in the fifteen is kept, the
// file is always one whole table, and nothing outside the folder is written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "reliability/child_process.hpp"
#include "reliability/record_run.hpp"
#include "reliability/slow_disk.hpp"
#include "services/errors.hpp"
#include "training/score_file.hpp"
#include "training/training_scene.hpp"

namespace tavek {
namespace {

using testing::ChildEnd;
using testing::describe;
using testing::file_text;
using testing::fresh_files_left;
using testing::read_score_text;
using testing::RecordRun;
using testing::TempFolder;

namespace fs = std::filesystem;

std::string two_digits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// The records that lead the table, sorted, and whether the rest of the
// table is the one before them.
::testing::AssertionResult leads_before(const ScoreEntries& table,
                                        const std::vector<std::string>& names,
                                        const ScoreEntries& before) {
  const int count = static_cast<int>(names.size());
  std::vector<std::string> leaders;
  for (int k = 1; k <= count; ++k) leaders.push_back(describe(table[k]));
  std::sort(leaders.begin(), leaders.end());
  std::vector<std::string> expected;
  expected.reserve(names.size());
  for (const std::string& name : names) expected.push_back(describe(ScoreEntry{0, name}));
  std::sort(expected.begin(), expected.end());
  if (leaders != expected) {
    std::string text;
    for (const std::string& leader : leaders) text += leader + " ";
    return ::testing::AssertionFailure() << "the leaders are " << text;
  }
  for (int k = count + 1; k <= kScoreEntries; ++k) {
    if (describe(table[k]) != describe(before[k - count])) {
      return ::testing::AssertionFailure() << "entry " << k << " is " << describe(table[k]);
    }
  }
  return ::testing::AssertionSuccess();
}

// Plays a pair of games on one folder, started at one moment, each setting
// a record of 0 seconds: both end well, and their two records lead the
// table (in either order, the later save's first) with the table before them
// following.
::testing::AssertionResult pair_keeps_both(const RecordRun& run, int pair) {
  const ScoreEntries before = read_score_text(file_text(run.score_path()));
  const std::string first = "a" + two_digits(pair);
  const std::string second = "b" + two_digits(pair);
  const std::vector<ChildEnd> ends =
      testing::run_game_processes_at_once({run.args(first), run.args(second)});
  for (const ChildEnd& end : ends) {
    if (end.status != 0) {
      return ::testing::AssertionFailure() << "status " << end.status << ": " << end.errors;
    }
  }
  const std::string text = file_text(run.score_path());
  ::testing::AssertionResult whole = testing::has_thirty_dos_lines(text);
  if (!whole) return whole << "\n" << text;
  return leads_before(read_score_text(text), {first, second}, before);
}

// Without the lock this fails within the first twenty pairs.
TEST(TwoGames, SavingRecordsAtOnceKeepsBoth) {
  constexpr int kPairs = 40;
  RecordRun run;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    ASSERT_TRUE(pair_keeps_both(run, pair));
    ASSERT_EQ(fresh_files_left(run.game.path()), 0);
  }
}

// One game is killed while it holds the lock, its new file half written; the
// other, waiting for its turn, saves its record into the old table and
// removes what the killed one left.
TEST(TwoGames, OneKilledWhileItSavesLeavesTheOtherItsTurn) {
  RecordRun run;
  const std::string old_text = file_text(run.score_path());
  const std::string expected = run.recorded_text("BBB");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t killed = ::fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    ScoreSaving saving;
    saving.write_bytes = [&](int fd, const void* data, std::size_t size) -> ssize_t {
      const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, 20));
      if (::write(ready[1], "!", 1) != 1) ::_exit(2);
      for (;;) ::pause();
      return n;
    };
    const GameFolder folder(run.game.path());
    save_score_record(folder, read_score_file(folder), {0, "DIE"}, saving);
    ::_exit(3);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the first game never reached its save";
  ::close(ready[0]);
  ASSERT_EQ(fresh_files_left(run.game.path()), 1);

  const testing::StartedChild waiting = testing::start_game_process(run.args("BBB"));
  // Time for the second game to reach its save and wait for the lock; the
  // outcome is the same if it has not yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(file_text(run.score_path()), old_text) << "saved while the lock was held";
  ::kill(killed, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  const ChildEnd end = testing::finish_child(waiting);
  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_EQ(file_text(run.score_path()), expected);
  EXPECT_EQ(fresh_files_left(run.game.path()), 0);
}

// Fourteen games save at one moment on a disk whose every flush takes a
// fifth of a second, so the last waits for thirteen saves of two flushes
// each: longer than any fixed wait a save once had (five seconds), which
// dropped a record in every run. Saves that move are waited for.
TEST(TwoGames, FourteenGamesOnASlowDiskEachKeepTheirRecord) {
  RecordRun run;
  const ScoreEntries before = read_score_text(file_text(run.score_path()));
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> runs;
  for (int game = 1; game <= 14; ++game) {
    names.push_back("g" + two_digits(game));
    runs.push_back(run.args(names.back()));
  }
  const std::vector<ChildEnd> ends =
      testing::run_game_processes_at_once(runs, testing::slow_disk(200));
  for (const ChildEnd& end : ends) EXPECT_EQ(end.status, 0) << end.errors;
  const std::string text = file_text(run.score_path());
  ASSERT_TRUE(testing::has_thirty_dos_lines(text)) << text;
  EXPECT_TRUE(leads_before(read_score_text(text), names, before));
  EXPECT_EQ(fresh_files_left(run.game.path()), 0);
}

// Someone deletes Scores.VKD.lock over and over while pairs of games save:
// a game that locked a file since deleted must not save beside one that
// locked the new one, nor remove the other's new file.
TEST(TwoGames, DeletingTheLockFileWhileGamesSaveLosesNoRecord) {
  constexpr int kPairs = 300;
  RecordRun run;
  const fs::path lock = run.game.path() / kScoreLockName;
  std::atomic<bool> done = false;
  std::thread deleter([&] {
    while (!done) {
      ::unlink(lock.c_str());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const ::testing::AssertionResult kept = pair_keeps_both(run, pair);
    EXPECT_TRUE(kept);
    if (!kept) break;  // the deleter must be stopped before the test ends
  }
  done = true;
  deleter.join();
  EXPECT_EQ(fresh_files_left(run.game.path()), 0);
}

mode_t permissions_of(const fs::path& path) {
  struct stat s {};
  ::lstat(path.c_str(), &s);
  return s.st_mode & 07777;
}

// Someone else who may write the game folder plants a link at a name a save
// uses, pointing at a private file of the player's or at one not there yet.
// The save never writes, creates or changes the mode of what a link points
// at: a link at the lock refuses the save, any other is replaced or removed.
TEST(PlantedLinks, NoSaveWritesThroughALink) {
  enum class Link { Symbolic, Dangling, Hard };
  const struct {
    const char* name;
    Link link;
    bool saves;
  } cases[] = {
      {kScoreLockName, Link::Symbolic, false},
      {kScoreLockName, Link::Dangling, false},
      {kScoreLockName, Link::Hard, true},
      {"Scores.VKD.new", Link::Symbolic, true},
      {"Scores.VKD.new", Link::Dangling, true},
      {"Scores.VKD.new-AbC123", Link::Symbolic, true},
      {"Scores.VKD.new-AbC123", Link::Dangling, true},
      {kScoreFileName, Link::Symbolic, false},
      {kScoreFileName, Link::Dangling, false},
      {kScoreFileName, Link::Hard, true},
  };
  constexpr const char* kNotes = "my private notes\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.link == Link::Dangling ? ", dangling" : "") +
                 (c.link == Link::Hard ? ", hard" : ""));
    TempFolder game;
    TempFolder elsewhere;
    ScoreEntries own;
    for (int k = 1; k <= kScoreEntries; ++k) own[k] = {static_cast<std::int16_t>(10 * k), "OLD"};
    game.write(kScoreFileName, score_file_text(own));
    const fs::path victim = elsewhere.path() / "notes.txt";
    if (c.link != Link::Dangling) {
      elsewhere.write("notes.txt", kNotes);
      ::chmod(victim.c_str(), 0600);
    }
    const fs::path planted = game.path() / c.name;
    fs::remove(planted);
    if (c.link == Link::Hard) {
      fs::create_hard_link(victim, planted);
    } else {
      fs::create_symlink(victim, planted);
    }

    bool saved = true;
    try {
      save_score_record(GameFolder(game.path()), own, {5, "NEW"});
    } catch (const FatalError& error) {
      saved = false;
      const bool at_the_table = std::string(c.name) == kScoreFileName;
      EXPECT_NE(error.where().find(at_the_table ? "Scores.VKD is a link" : "locking"),
                std::string::npos)
          << error.where();
    }
    EXPECT_EQ(saved, c.saves);
    if (c.link == Link::Dangling) {
      EXPECT_FALSE(fs::exists(victim)) << "created through the link";
    } else {
      EXPECT_EQ(file_text(victim), kNotes);
      EXPECT_EQ(permissions_of(victim), 0600u);
    }
    if (saved) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game.path() / kScoreFileName)));
      const ScoreEntries table = read_score_text(file_text(game.path() / kScoreFileName));
      EXPECT_EQ(describe(table[1]), describe(ScoreEntry{5, "NEW"}));
    }
    EXPECT_EQ(fresh_files_left(game.path()), 0);
  }
}

}  // namespace
}  // namespace tavek
