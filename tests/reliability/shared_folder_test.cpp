// A game folder shared: two games saving records at the same moment, one of
// them killed while it saves, and links planted by someone else who may
// write the folder. Every record that belongs in the fifteen is kept, the
// file is always one whole table, and nothing outside the folder is written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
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
using testing::under_way_files_left;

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
    ASSERT_EQ(under_way_files_left(run.game.path()), 0);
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
  EXPECT_EQ(under_way_files_left(run.game.path()), 0) << "the killed game's goes too";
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
  EXPECT_EQ(under_way_files_left(run.game.path()), 0);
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

// Three players by number: two of a group that shares the game folder (mode
// 0775, files 0664, no setgid bit, so a new file takes its maker's own
// group), and a third outside the group, who may only read the folder.
constexpr gid_t kSharedGroup = 61100;
const testing::Player kPlayerA{61001, 61001, {61001, kSharedGroup}};
const testing::Player kPlayerB{61002, 61002, {61002, kSharedGroup}};
const testing::Player kOutsider{61003, 61003, {61003}};

struct stat stat_of(const fs::path& path) {
  struct stat s {};
  ::lstat(path.c_str(), &s);
  return s;
}

// Forks a child that becomes `player` and holds `flock -x` on `path`
// (opened for reading, as all that player may) until it is killed; returns
// once the lock is held.
pid_t hold_a_readers_lock(const testing::Player& player, const fs::path& path) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (!testing::become(player) || fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(2);
    // Only a reader: the lock file cannot be opened for writing.
    if (::open((path.parent_path() / kScoreLockName).c_str(), O_RDWR) >= 0) ::_exit(3);
    if (::write(ready[1], "!", 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  const bool held = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (!held && child > 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

// Whether `player` can take a read lock on the file at `path`, which would
// hold back every save's write lock.
bool can_read_lock(const testing::Player& player, const fs::path& path) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (!testing::become(player)) ::_exit(2);
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder two players share through a group: each player's record is kept
// whoever saved last, a link planted at the table by one never copies the
// other's private file, and a third player who may only read the folder
// holds no save up with a lock, neither `flock` nor a read lock. Before: the
// second player's record ended the game with "opening: Permission denied"
// (the file had become the first player's own, B:B 0664); the link copied
// lines 16-29 of the private file into a table of mode 0644; the outsider's
// `flock -x` on the folder or on the lock file made every save wait 60 s and
// fail; and the lock file of mode 0664 let the outsider take a read lock.
TEST(SharedFolder, PlayersOfAGroupKeepTheirRecordsAndAnOutsiderHoldsNoSaveUp) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run the game as three other players";
  RecordRun run;
  const auto share = [](const fs::path& path, mode_t mode) {
    ASSERT_EQ(::chown(path.c_str(), 0, kSharedGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  };
  for (const auto& entry : fs::directory_iterator(run.game.path())) share(entry.path(), 0664);
  share(run.game.path(), 0775);
  ::chmod(run.scripts.path().c_str(), 0755);
  const auto play_as = [&](const testing::Player& player, const std::string& initials) {
    testing::ProcessLimits limits;
    limits.player = player;
    limits.seconds = 30;
    return testing::run_game_process(run.args(initials), limits);
  };

  // B saves, then A: the table stays the group's, and both records lead it.
  ChildEnd end = play_as(kPlayerB, "BBB");
  ASSERT_EQ(end.status, 0) << end.errors;
  EXPECT_EQ(stat_of(run.score_path()).st_uid, kPlayerB.uid);
  EXPECT_EQ(stat_of(run.score_path()).st_gid, kSharedGroup);
  EXPECT_EQ(stat_of(run.score_path()).st_mode & 07777, 0664u);
  const fs::path lock = run.game.path() / kScoreLockName;
  EXPECT_EQ(stat_of(lock).st_gid, kSharedGroup) << "the lock file takes the table's group";
  EXPECT_EQ(stat_of(lock).st_mode & 07777, 0660u)
      << "and its permissions, no wider, readable only by those who may write it";
  EXPECT_TRUE(can_read_lock(kPlayerA, lock));
  EXPECT_FALSE(can_read_lock(kOutsider, lock)) << "an outsider's read lock would hold saves back";
  end = play_as(kPlayerA, "AAA");
  ASSERT_EQ(end.status, 0) << end.errors;
  const ScoreEntries table = read_score_text(file_text(run.score_path()));
  EXPECT_EQ(describe(table[1]), describe(ScoreEntry{0, "AAA"}));
  EXPECT_EQ(describe(table[2]), describe(ScoreEntry{0, "BBB"}));
  EXPECT_EQ(stat_of(run.score_path()).st_gid, kSharedGroup);
  EXPECT_EQ(stat_of(run.score_path()).st_mode & 07777, 0664u);

  // The outsider holds `flock -x` on the folder, then on the lock file: A
  // saves at once either way.
  for (const fs::path& held : {run.game.path(), lock}) {
    SCOPED_TRACE("flock -x on " + held.string());
    const pid_t outsider = hold_a_readers_lock(kOutsider, held);
    ASSERT_GT(outsider, 0);
    const std::string before = file_text(run.score_path());
    const auto started = std::chrono::steady_clock::now();
    end = play_as(kPlayerA, "OUT");
    const auto took = std::chrono::steady_clock::now() - started;
    ::kill(outsider, SIGKILL);
    ::waitpid(outsider, nullptr, 0);
    EXPECT_EQ(end.status, 0) << end.errors;
    EXPECT_NE(file_text(run.score_path()), before);
    EXPECT_EQ(read_score_text(file_text(run.score_path()))[1].name, "OUT");
    RecordProperty("save_seconds", std::to_string(std::chrono::duration<double>(took).count()));
  }

  // B plants a link at the table to A's private file (0600, in a folder of
  // A's of mode 0700). A's save refuses it; nothing of the file is written.
  TempFolder home;
  const fs::path secret = home.path() / "private.txt";
  std::string secrets;
  for (int line = 1; line <= 30; ++line) secrets += "secret " + std::to_string(line) + "\n";
  home.write("private.txt", secrets);
  ASSERT_EQ(::chown(secret.c_str(), kPlayerA.uid, kPlayerA.gid), 0);
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  ASSERT_EQ(::chown(home.path().c_str(), kPlayerA.uid, kPlayerA.gid), 0);
  ASSERT_EQ(::chmod(home.path().c_str(), 0700), 0);
  fs::remove(run.score_path());
  fs::create_symlink(secret, run.score_path());
  end = play_as(kPlayerA, "LNK");
  EXPECT_EQ(end.status, 1) << end.errors;
  EXPECT_NE(end.errors.find("Scores.VKD is a link"), std::string::npos) << end.errors;
  EXPECT_TRUE(fs::is_symlink(run.score_path()));
  EXPECT_EQ(file_text(secret), secrets);
  for (const auto& entry : fs::directory_iterator(run.game.path())) {
    if (entry.is_symlink()) continue;
    EXPECT_EQ(file_text(entry.path()).find("secret"), std::string::npos)
        << entry.path() << " holds lines of the private file";
  }
}

}  // namespace
}  // namespace tavek
