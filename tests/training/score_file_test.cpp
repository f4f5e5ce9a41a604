#include "training/score_file.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "formats/regular_file.hpp"
#include "services/errors.hpp"
#include "support/failing_writes.hpp"
#include "support/headless_device.hpp"
#include "system/files.hpp"
#include "text/ascii.hpp"
#include "training/training.hpp"
#include "training/training_scene.hpp"

namespace tavek {
namespace {

using testing::failing_after;

using testing::describe;
using testing::has_thirty_dos_lines;
using testing::read_score_text;
using testing::TrainingScene;

// A table that differs from the scene's in every entry.
ScoreEntries new_table() {
  ScoreEntries table;
  for (int k = 1; k <= kScoreEntries; ++k) {
    table[k] = {static_cast<std::int16_t>(1000 + k), "n" + std::to_string(k)};
  }
  return table;
}

TEST(ScoreFile, TheTextIsThirtyDosLines) {
  ScoreEntries table = new_table();
  table[1] = {57, "A,B"};
  table[2] = {-3, ""};
  table[3] = {32767, " x "};
  const std::string text = score_file_text(table);
  EXPECT_TRUE(has_thirty_dos_lines(text));
  const std::vector<std::string> lines = split_lines(text);
  EXPECT_EQ(lines[0], " 57 ");
  EXPECT_EQ(lines[1], "-3 ");
  EXPECT_EQ(lines[2], " 32767 ");
  EXPECT_EQ(lines[15], "A,B");
  EXPECT_EQ(lines[16], "");
  EXPECT_EQ(lines[17], " x ") << "written as it stands";
  EXPECT_EQ(lines[29], "n15");
}

TEST(ScoreFile, ShortWritesStillWriteTheWholeFile) {
  TrainingScene scene("");
  const ScoreEntries table = new_table();
  save_score_file(scene.d.device.folder(), table, [](int fd, const void* data, std::size_t size) {
    return ::write(fd, data, std::min<std::size_t>(size, 7));
  });
  EXPECT_EQ(scene.score_file(), score_file_text(table));
}

TEST(ScoreFile, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  for (std::size_t budget : {std::size_t{0}, std::size_t{1}, std::size_t{25}, std::size_t{150}}) {
    TrainingScene scene("");
    const std::string old_file = scene.score_file();
    try {
      save_score_file(scene.d.device.folder(), new_table(), failing_after(budget));
      ADD_FAILURE() << "the failed save was not reported, budget " << budget;
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.message().c_str(), fatal::kBadFileMode);
      EXPECT_EQ(error.where().rfind("writing \"Scores.VKD\": ", 0), 0u) << error.where();
      EXPECT_NE(error.where().find(std::strerror(ENOSPC)), std::string::npos) << error.where();
    }
    EXPECT_EQ(scene.score_file(), old_file) << "budget " << budget;
    EXPECT_EQ(scene.folder_files(),
              (std::vector<std::string>{"Back.vkd", "Scores.VKD", "Scores.VKD.lock"}))
        << "the new file is removed, budget " << budget;
  }
}

TEST(ScoreFile, ReplacesTheFileWhateverTheCaseOfItsName) {
  TrainingScene scene("");
  // Through another name: wine renames no file to its own name in another case.
  std::filesystem::rename(scene.d.folder.path() / "Scores.VKD", scene.d.folder.path() / "moved");
  std::filesystem::rename(scene.d.folder.path() / "moved", scene.d.folder.path() / "scores.vkd");
  const ScoreEntries table = new_table();
  save_score_file(scene.d.device.folder(), table);
  EXPECT_EQ(scene.folder_files(),
            (std::vector<std::string>{"Back.vkd", "Scores.VKD.lock", "scores.vkd"}));
  const std::optional<std::vector<std::uint8_t>> bytes =
      read_file_bytes(scene.d.folder.path() / "scores.vkd");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(describe(read_score_text(std::string(bytes->begin(), bytes->end()))), describe(table));
}

// record_time ends the game when the file cannot be written, and the old
// table is still there for the next start.
TEST(ScoreFile, ARecordThatCannotBeSavedEndsTheGameAndKeepsTheOldFile) {
  TrainingScene scene("text ME\nkey Enter\n");
  const std::string old_file = scene.score_file();
  // A folder where the lock file should be: no one can lock it, root neither.
  std::filesystem::create_directory(scene.d.folder.path() / kScoreLockName);
  scene.game.SecondsUsed = 5;
  EXPECT_THROW(record_time(scene.game), FatalError);
  EXPECT_EQ(scene.score_file(), old_file);
  EXPECT_EQ(describe(read_score_text(old_file)).substr(0, 10), "{10, \"AAA\"");
}

#ifndef _WIN32
// A folder's permissions bind every user but root, and CI runs as root: there
// `body` runs in a child process that has become the user nobody, in a
// scratch folder under /tmp that nobody can reach. It returns what went
// wrong, or "".
std::string as_unprivileged_user(const std::function<std::string()>& body) {
  if (::geteuid() != 0) return body();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return "there is no user nobody to run as";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  int report[2];
  if (::pipe(report) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) return std::string("fork: ") + std::strerror(errno);
  if (child == 0) {
    ::close(report[0]);
    std::string result;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
      result = std::string("could not become nobody: ") + std::strerror(errno);
    } else {
      ::setenv("TMPDIR", "/tmp", 1);
      try {
        result = body();
      } catch (const std::exception& e) {
        result = std::string("threw: ") + e.what();
      }
    }
    for (std::size_t sent = 0; sent < result.size();) {
      const ssize_t n = ::write(report[1], result.data() + sent, result.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child as nobody did not end well";
  return result;
}

// A record in a folder that cannot be written to: what went wrong, or "".
std::string save_into_a_read_only_folder() {
  TrainingScene scene("text ME\nkey Enter\n");
  const std::string old_file = scene.score_file();
  ::chmod(scene.d.folder.path().c_str(), 0555);
  if (::access(scene.d.folder.path().c_str(), W_OK) == 0) {
    return "the read-only folder is still writable";
  }
  scene.game.SecondsUsed = 5;
  try {
    record_time(scene.game);
    return "a record was saved into a read-only folder";
  } catch (const FatalError&) {
  }
  if (scene.score_file() != old_file) return "the old score file changed";
  return "";
}
#endif

TEST(ScoreFile, AReadOnlyFolderEndsTheGameAndKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows folders have no permission to write that a program can take away";
#else
  EXPECT_EQ(as_unprivileged_user(save_into_a_read_only_folder), "");
#endif
}

// Another game on the folder may have saved since this one read the table:
// the record takes its place in the table as the file holds it now, and the
// game's own table is used only when the file cannot be read.
TEST(ScoreFile, ARecordTakesItsPlaceInTheTableTheFileHoldsNow) {
  ScoreEntries own;
  for (int k = 1; k <= kScoreEntries; ++k) own[k] = {static_cast<std::int16_t>(10 * k), "OWN"};
  ScoreEntries better_since = own;
  place_score(better_since, 1, {3, "OTH"});
  ScoreEntries all_better;
  for (int k = 1; k <= kScoreEntries; ++k) all_better[k] = {static_cast<std::int16_t>(k), "OTH"};
  auto with = [](ScoreEntries table, int place, const ScoreEntry& entry) {
    place_score(table, place, entry);
    return table;
  };
  const struct {
    const char* what;
    std::optional<std::string> file;
    ScoreEntry record;
    ScoreEntries expected;
  } cases[] = {
      {"unchanged since", score_file_text(own), {25, "ME"}, with(own, 3, {25, "ME"})},
      {"a better record saved since",
       score_file_text(better_since),
       {5, "ME"},
       with(better_since, 2, {5, "ME"})},
      {"the record no longer makes the fifteen",
       score_file_text(all_better),
       {100, "ME"},
       all_better},
      {"the file went missing", std::nullopt, {25, "ME"}, with(own, 3, {25, "ME"})},
      {"the file was cut short", "1\r\n2\r\n", {25, "ME"}, with(own, 3, {25, "ME"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    if (c.file) folder.write(kScoreFileName, *c.file);
    const ScoreEntries saved = save_score_record(GameFolder(folder.path()), own, c.record).table;
    EXPECT_EQ(describe(saved), describe(c.expected));
    const std::optional<std::vector<std::uint8_t>> bytes =
        read_file_bytes(folder.path() / kScoreFileName);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), score_file_text(c.expected));
  }
}

// A save waits for another game's, but not for ever: a lock held for longer
// than the wait ends the game with a message naming the lock file, the old
// file as it was.
TEST(ScoreFile, ALockHeldTooLongEndsTheSave) {
  TrainingScene scene("");
  const std::string old_file = scene.score_file();
  const std::filesystem::path lock_path = scene.d.folder.path() / kScoreLockName;
  const int held = os::open_lock_file(lock_path, 0644);
  ASSERT_GE(held, 0);
  ASSERT_TRUE(os::try_write_lock(held));
  ScoreSaving saving;
  saving.lock_wait = std::chrono::milliseconds(200);
  try {
    save_score_record(scene.d.device.folder(), scene.game.ScoreTable, {1, "ME"}, saving);
    ADD_FAILURE() << "saved while another game held the lock";
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.message().c_str(), fatal::kBadFileMode);
    EXPECT_EQ(error.where(),
              "writing \"Scores.VKD\": locking: another game held Scores.VKD.lock for 0.2 seconds "
              "without saving; end it and play again");
  }
  ::close(held);
  EXPECT_EQ(scene.score_file(), old_file);
  save_score_record(scene.d.device.folder(), scene.game.ScoreTable, {1, "ME"}, saving);
  EXPECT_NE(scene.score_file(), old_file) << "the lock, let go, is had at once";
}

// Someone deleted the lock file while another game held it, and that game
// is still saving: its own file beside the table is held, and a save that
// locks the lock file made since waits for it, as for the lock. One such
// file that a killed game left (no one holds it) is removed.
TEST(ScoreFile, ASaveWhoseLockFileWentIsWaitedFor) {
  if (!os::lock_files_can_go_while_held()) {
    GTEST_SKIP() << "a lock file held open cannot be deleted here, so no save looks for another's";
  }
  TrainingScene scene("");
  const std::string old_file = scene.score_file();
  const std::filesystem::path dir = scene.d.folder.path();
  const std::filesystem::path under_way = dir / (std::string(kScoreSavingPrefix) + "Held12");
  const std::filesystem::path killed = dir / (std::string(kScoreSavingPrefix) + "Dead12");
  const int held = os::open_lock_file(under_way, 0644);
  ASSERT_TRUE(os::try_write_lock(held));
  scene.d.folder.write(killed.filename().string(), "");
  ScoreSaving saving;
  saving.lock_wait = std::chrono::milliseconds(200);
  try {
    save_score_record(scene.d.device.folder(), scene.game.ScoreTable, {1, "ME"}, saving);
    ADD_FAILURE() << "saved while another game's save was under way";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.where(),
              "writing \"Scores.VKD\": locking: another game held Scores.VKD.lock for 0.2 seconds "
              "without saving; end it and play again");
  }
  EXPECT_EQ(scene.score_file(), old_file);
  EXPECT_FALSE(std::filesystem::exists(killed));
  ::close(held);
  save_score_record(scene.d.device.folder(), scene.game.ScoreTable, {1, "ME"}, saving);
  EXPECT_EQ(read_score_file(scene.d.device.folder())[1].name, "ME");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_NE(entry.path().filename().string().rfind(kScoreSavingPrefix, 0), 0u) << entry.path();
  }
}

// A save that seems to move (a new file beside the table grows a byte at a
// time, as anyone who may write the folder can make it) stretches the wait,
// but no wait goes on past the longest: it once waited for ever.
TEST(ScoreFile, NoWaitForTheLockOutlastsTheLongest) {
  TrainingScene scene("");
  const std::string old_file = scene.score_file();
  const int held = os::open_lock_file(scene.d.folder.path() / kScoreLockName, 0644);
  ASSERT_TRUE(os::try_write_lock(held));
  std::atomic<bool> done = false;
  std::thread growing([&] {
    std::string grown;
    while (!done) {
      grown += 'x';
      scene.d.folder.write(std::string(kScoreFreshPrefix) + "Grow12", grown);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  ScoreSaving saving;
  saving.lock_wait = std::chrono::milliseconds(200);
  saving.longest_wait = std::chrono::milliseconds(1000);
  const auto started = std::chrono::steady_clock::now();
  std::string where;
  try {
    save_score_record(scene.d.device.folder(), scene.game.ScoreTable, {1, "ME"}, saving);
  } catch (const FatalError& error) {
    where = error.where();
  }
  const auto waited = std::chrono::steady_clock::now() - started;
  done = true;
  growing.join();
  ::close(held);
  EXPECT_EQ(where,
            "writing \"Scores.VKD\": locking: Scores.VKD.lock was held for 1.0 seconds by other "
            "games or programs; end them and play again");
  EXPECT_GE(waited, std::chrono::milliseconds(1000)) << "stretched past the wait for a still lock";
  EXPECT_EQ(scene.score_file(), old_file);
}

// While another game's save holds the lock the player is told so, once; and
// a lock that moves (its holder replaces the score file, as games queued
// behind one another do) is waited for past the wait for a lock that stands
// still.
TEST(ScoreFile, AWaitForSavesThatMoveGoesOnAndIsSaidOnce) {
  TrainingScene scene("");
  const std::filesystem::path lock_path = scene.d.folder.path() / kScoreLockName;
  {
    const int held = os::open_lock_file(lock_path, 0644);
    ASSERT_TRUE(os::try_write_lock(held));
    int told = 0;
    ScoreSaving saving;
    saving.tell_after = std::chrono::milliseconds(0);
    saving.waiting = [&] {
      ++told;
      ::close(held);  // the other game's save ends
    };
    save_score_record(scene.d.device.folder(), scene.game.ScoreTable, {1, "ME"}, saving);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(read_score_file(scene.d.device.folder())[1].name, "ME");
  }
  {
    const int held = os::open_lock_file(lock_path, 0644);
    ASSERT_TRUE(os::try_write_lock(held));
    std::thread other([&] {
      // Saves of other games, each replacing the file, a tenth of the wait
      // for a lock that does not move apart and two and a half waits in all.
      for (int save = 0; save < 25; ++save) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        scene.d.folder.write("other.new", scene.score_file());
        std::filesystem::rename(scene.d.folder.path() / "other.new",
                                scene.d.folder.path() / kScoreFileName);
      }
      ::close(held);
    });
    ScoreSaving saving;
    saving.lock_wait = std::chrono::milliseconds(1000);
    EXPECT_NO_THROW(
        save_score_record(scene.d.device.folder(), scene.game.ScoreTable, {0, "YOU"}, saving));
    other.join();
    EXPECT_EQ(read_score_file(scene.d.device.folder())[1].name, "YOU");
  }
}

// A game over a scratch folder, to read score files into.
struct Loaded {
  testing::HeadlessDevice d;
  Game game{d.device};
};

// The numbered lines "line 1" ... "line n", each ended as asked.
std::string numbered_lines(int count, const std::string& line_end) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + line_end;
  return text;
}

// Reads the score file and returns the message it stopped with, if any.
std::optional<std::string> load(Loaded& l) {
  try {
    load_score_file(l.game);
  } catch (const FatalError& error) {
    return error.message();
  }
  return std::nullopt;
}

TEST(LoadScoreFile, ReadsFifteenTimesThenFifteenNames) {
  for (const std::string line_end : {"\r\n", "\n"}) {
    SCOPED_TRACE(line_end.size() == 1 ? "LF" : "CR LF");
    std::string text;
    for (int i = 1; i <= 15; ++i) text += " " + std::to_string(10 * i) + " " + line_end;
    for (int i = 1; i <= 15; ++i) text += std::string(1, static_cast<char>('A' + i)) + line_end;
    Loaded l;
    l.d.folder.write("Scores.VKD", text);
    EXPECT_EQ(load(l), std::nullopt);
    EXPECT_EQ(l.game.ScoreTable[1].time, 10);
    EXPECT_EQ(l.game.ScoreTable[1].name, "B");
    EXPECT_EQ(l.game.ScoreTable[15].time, 150);
    EXPECT_EQ(l.game.ScoreTable[15].name, "P");
  }
}

TEST(LoadScoreFile, AShortOrMissingFileStopsTheGame) {
  const struct {
    const char* what;
    std::optional<std::string> contents;
    std::string message;
  } cases[] = {
      {"missing", std::nullopt, fatal::kFileNotFound},
      {"times only", numbered_lines(15, "\r\n"), fatal::kInputPastEnd},
      {"one name short", numbered_lines(29, "\r\n"), fatal::kInputPastEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l;
    if (c.contents) l.d.folder.write("Scores.VKD", *c.contents);
    EXPECT_EQ(load(l), c.message);
  }
}

// Only a regular file is read: a FIFO would hang the start and a device
// never end, so what stands at the name is said instead of "File not found".
TEST(LoadScoreFile, WhatIsNotAFileIsNamed) {
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* where;
  } cases[] = {
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
       "opening \"Scores.VKD\": it is a folder, not a file"},
#ifndef _WIN32
      // Windows has no FIFOs in folders and no /dev.
      {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "opening \"Scores.VKD\": it is a FIFO, not a file"},
      {"a link to a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "opening \"Scores.VKD\": it is a device, not a file"},
#endif
      {"a folder in another case",
       [](const auto& p) { std::filesystem::create_directory(p.parent_path() / "scores.vkd"); },
       "opening \"Scores.VKD\": it is a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l;
    c.make(l.d.folder.path() / kScoreFileName);
    try {
      load_score_file(l.game);
      ADD_FAILURE() << "loaded";
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.message().c_str(), fatal::kBadFileMode);
      EXPECT_EQ(error.where(), c.where);
    }
  }
}

TEST(LoadScoreFile, TimeLines) {
  const struct {
    const char* line;
    int time;
  } cases[] = {
      {" 57 ", 57},
      {"57", 57},
      {"   120", 120},
      {"-12 ", -12},
      {"+8", 8},
      {"33,TAV", 33},
      {"0", 0},
      {" 32767 ", 32767},
      {"-32768", -32768},
      {"", 32767},
      {"   ", 32767},
      {"TAV", 32767},
      {"-", 32767},
      {"57x", 32767},
      {"5 7", 5},
      {" 32768 ", 32767},
      {"-32769", 32767},
      {"99999999999999999999999", 32767},
      {"-99999999999999999999999", 32767},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_score_time(c.line), c.time) << "\"" << c.line << "\"";
  }
}

TEST(LoadScoreFile, NameLines) {
  const struct {
    const char* line;
    const char* name;
  } cases[] = {
      {"TAV", "TAV"},     {"  TAV  ", "TAV"},   {"A,B", "A,B"},
      {"A B", "A B"},     {"\"  X \"", "  X "}, {"  \"A,B\" and more", "A,B"},
      {"\"open", "open"}, {"\"\"", ""},         {"   ", ""},
      {"", ""},           {"A\"B", "A\"B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_score_name(c.line), c.name) << "\"" << c.line << "\"";
  }
}

}  // namespace
}  // namespace tavek
