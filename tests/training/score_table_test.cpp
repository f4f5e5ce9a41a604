/*
 * Checks how the best times are shown, ranked, saved and redrawn. Each test builds a
 * TrainingScene, which starts with the times 10, 20, ... 150 under the names AAA to OOO, in memory
 * and in the score file alike. A test then changes SecondsUsed, the table or the file, calls
 * show_scores or record_time, and looks at the places where a result lands: the table in memory,
 * the file and the screen. Scripted keys are read in order, and the clock moves on with the
 * script's waits.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_platform.hpp"
#include "services/errors.hpp"
#include "text/ascii.hpp"
#include "training/score_file.hpp"
#include "training/training.hpp"
#include "training/training_scene.hpp"

namespace tavek {
namespace {

using testing::cell_text;
using testing::describe;
using testing::has_thirty_dos_lines;
using testing::read_score_text;
using testing::TrainingScene;

TEST(ShowScores, ShowsTheTableUntilAKey) {
  TrainingScene scene("wait 3\nkey Up\n");
  // Entry k is printed on row k + 5, so this one shows on row 7. A negative time has its sign
  // where a positive one has a leading blank: -7 reads "-7 " and 10 reads " 10 ". The comma must
  // stay part of the name.
  scene.game.ScoreTable[2] = {-7, "a,b"};
  show_scores(scene.game);
  EXPECT_GE(scene.d.platform.monotonic_s(), 3.0);
  EXPECT_TRUE(scene.d.device.key_buffer().empty()) << "the key is thrown away";
  EXPECT_EQ(cell_text(scene.screen(), 2, 10, 20), "Time Training Scores");
  EXPECT_EQ(scene.colour_at(2, 10), 79);
  EXPECT_EQ(cell_text(scene.screen(), 4, 10, 4), "Name");
  EXPECT_EQ(cell_text(scene.screen(), 4, 24, 4), "Time");
  EXPECT_EQ(cell_text(scene.screen(), 6, 10, 3), "AAA");
  EXPECT_EQ(cell_text(scene.screen(), 6, 24, 4), " 10 ");
  EXPECT_EQ(cell_text(scene.screen(), 7, 10, 3), "a,b");
  EXPECT_EQ(cell_text(scene.screen(), 7, 24, 3), "-7 ");
  EXPECT_EQ(cell_text(scene.screen(), 20, 10, 3), "OOO");
  EXPECT_EQ(cell_text(scene.screen(), 20, 24, 5), " 150 ");
  EXPECT_EQ(scene.screen().at(146, 100), 79) << "the divider";
  EXPECT_EQ(scene.screen().at(20, 100), 3) << "the background beside the box";
}

TEST(RecordTime, ANewRecordTakesItsPlaceAndIsSavedAtOnce) {
  // The place is that of the first entry whose time is not smaller: 42 passes 10 to 40 and stops
  // at 50, so it takes place 5, and 30 stops at the equal entry 3.
  const struct {
    std::string what;
    int seconds;
    std::string script;
    int place;
    std::string name;
  } cases[] = {
      {"better than all", 5, "text NEW\nkey Enter", 1, "NEW"},
      {"equal to entry 3 ranks above it", 30, "text xy\nkey Enter", 3, "xy"},
      {"equal to entry 15 replaces it", 150, "text Z\nkey Enter", 15, "Z"},
      {"an empty name", 0, "key Enter", 1, ""},
      {"a name with a comma", 99, "text A,B\nkey Enter", 10, "A,B"},
      {"blanks inside a name", 42, "text a b\nkey Enter", 5, "a b"},
  };
  for (const auto& c : cases) {
    TrainingScene scene(c.script + "\n");
    // A copy, since record_time changes the table in place and the shifted entries are compared
    // with what stood there before.
    const ScoreEntries before = scene.game.ScoreTable;
    scene.game.SecondsUsed = c.seconds;
    record_time(scene.game);

    const ScoreEntries& table = scene.game.ScoreTable;
    const ScoreEntry expected{static_cast<std::int16_t>(c.seconds), c.name};
    EXPECT_EQ(describe(table[c.place]), describe(expected)) << c.what;
    for (int k = 1; k < c.place; ++k) EXPECT_EQ(describe(table[k]), describe(before[k])) << c.what;
    // Each entry below the new one is the old entry from one place higher, so the old fifteenth
    // drops out. For place 15 this loop has no turns.
    for (int k = c.place + 1; k <= kScoreEntries; ++k)
      EXPECT_EQ(describe(table[k]), describe(before[k - 1])) << c.what;

    const std::string file = scene.score_file();
    EXPECT_TRUE(has_thirty_dos_lines(file)) << c.what;
    EXPECT_EQ(describe(read_score_text(file)), describe(table))
        << c.what << ": the file reads back as the table";
    const std::vector<std::string> lines = split_lines(file);
    EXPECT_EQ(lines[c.place - 1], " " + std::to_string(c.seconds) + " ") << c.what;
    EXPECT_EQ(lines[14 + c.place], c.name) << c.what;
    EXPECT_EQ(scene.folder_files(),
              (std::vector<std::string>{"Back.vkd", "Scores.VKD", "Scores.VKD.lock"}))
        << c.what << ": no file left beside it but the lock";

    const int row = c.place + 5;
    // Padding to three cells shows that nothing of the old name remains. The subtraction is
    // unsigned, so a case with a name longer than three characters would wrap round to a huge
    // count.
    EXPECT_EQ(cell_text(scene.screen(), row, 10, 3), c.name + std::string(3 - c.name.size(), ' '))
        << c.what;
    // Cutting to four cells makes one expectation fit times of different widths: 5 becomes " 5  "
    // and 150 becomes " 150".
    EXPECT_EQ(cell_text(scene.screen(), row, 24, 4),
              (" " + std::to_string(c.seconds) + "   ").substr(0, 4))
        << c.what;
  }
}

TEST(RecordTime, ATimeWorseThanAllShowsTheTableForTwoSecondsAndWritesNothing) {
  TrainingScene scene("key Enter\n");
  const ScoreEntries before = scene.game.ScoreTable;
  const std::string file_before = scene.score_file();
  // One more than the fifteenth time, 150, so no entry is equal or larger and there is no place to
  // take. The Enter in the script must stay unread, as no initials are asked for.
  scene.game.SecondsUsed = 151;
  record_time(scene.game);
  EXPECT_NEAR(scene.d.platform.monotonic_s(), 2.0, 0.1);
  EXPECT_FALSE(scene.d.platform.script_used_up()) << "no key is read";
  EXPECT_EQ(describe(scene.game.ScoreTable), describe(before));
  EXPECT_EQ(scene.score_file(), file_before);
  EXPECT_EQ(cell_text(scene.screen(), 2, 10, 20), "Time Training Scores");
}

// Other games set fifteen better times while this one typed its initials:
// the table shown becomes the one saved, and the player is told why their
// row went away.
TEST(RecordTime, ARecordSqueezedOutByOtherGamesIsSaidSo) {
  TrainingScene scene("text ME\nkey Enter\n");
  ScoreEntries others;
  for (int k = 1; k <= kScoreEntries; ++k) others[k] = {1, "OTHER"};
  // Only the file is replaced; the table in memory still starts at 10. So 5 seconds earns first
  // place there and the initials are asked for, but on saving it meets fifteen times of 1 and
  // finds no place.
  scene.d.folder.write(kScoreFileName, score_file_text(others));
  scene.game.SecondsUsed = 5;
  record_time(scene.game);
  EXPECT_EQ(describe(scene.game.ScoreTable), describe(others));
  EXPECT_EQ(scene.score_file(), score_file_text(others));
  EXPECT_EQ(cell_text(scene.screen(), 6, 10, 6), "OTHER ") << "no remains of the initials";
  EXPECT_EQ(cell_text(scene.screen(), 6, 24, 7), " 1     ");
  EXPECT_EQ(cell_text(scene.screen(), 22, 7, 25), "Other games were faster  ");
  EXPECT_EQ(cell_text(scene.screen(), 23, 7, 25), "meanwhile: no place left.");
  EXPECT_GE(scene.d.platform.monotonic_s(), 3.0) << "time to read it";
}

TEST(RecordTime, ATableOutOfOrderIsNotRepaired) {
  TrainingScene scene("text NEW\nkey Enter\n");
  scene.game.ScoreTable[2].time = 50;  // 10, 50, 30, 40, ...
  // With the file in the same order as memory, the expected places hold whichever of the two the
  // new time is ranked against.
  scene.save_table();
  // 35 stops at the 50 in place 2, though a 30 stands behind it. The old entries 2 and 3 move to
  // places 3 and 4 in the order they had.
  scene.game.SecondsUsed = 35;
  record_time(scene.game);
  EXPECT_EQ(scene.game.ScoreTable[2].name, "NEW") << "before the first time not smaller";
  EXPECT_EQ(scene.game.ScoreTable[3].time, 50);
  EXPECT_EQ(scene.game.ScoreTable[4].time, 30);
}

TEST(RecordTime, ShiftedRowsShowNoRemainsOfLongerOnes) {
  TrainingScene scene("key Enter\n");
  scene.game.ScoreTable[1] = {100, "AB"};
  scene.game.ScoreTable[2] = {120, "CDE"};
  scene.game.SecondsUsed = 3;
  record_time(scene.game);
  // Printed without clearing, " 3 " over " 100 " would leave " 3 0 ", and "AB" over "CDE" would
  // leave "ABE".
  EXPECT_EQ(cell_text(scene.screen(), 6, 24, 7), " 3     ") << "the new time over \" 100 \"";
  EXPECT_EQ(cell_text(scene.screen(), 7, 10, 3), "AB ") << "\"AB\" moved down over \"CDE\"";
  EXPECT_EQ(cell_text(scene.screen(), 7, 24, 7), " 100   ");
}

// A hand-edited score file may hold longer names than the three the game
// writes; the rows printed over them are cleared as far as they reached,
// both a shifted row and the new record's own.
TEST(RecordTime, ShiftedRowsClearLongHandWrittenNames) {
  TrainingScene scene("text NEW\nkey Enter\n");
  scene.game.ScoreTable[1] = {100, "ABCDEFG"};
  scene.game.ScoreTable[2] = {120, "HIJKLMNOP"};
  scene.game.ScoreTable[3] = {130, "LMN"};
  scene.game.ScoreTable[4] = {140, "QRSTUVWXYZ"};
  scene.save_table();
  // 110 passes 100 and stops at 120, so the record takes row 7 and the old entries 2 to 4 move
  // down to rows 8 to 10. The widths checked below reach as far as the longest name each row has
  // held: 9 cells on row 7, 10 on row 9.
  scene.game.SecondsUsed = 110;
  record_time(scene.game);
  EXPECT_EQ(cell_text(scene.screen(), 6, 10, 7), "ABCDEFG") << "row 1 kept";
  EXPECT_EQ(cell_text(scene.screen(), 7, 10, 9), "NEW      ") << "the record over \"HIJKLMNOP\"";
  EXPECT_EQ(cell_text(scene.screen(), 8, 10, 9), "HIJKLMNOP");
  EXPECT_EQ(cell_text(scene.screen(), 9, 10, 10), "LMN       ") << "\"LMN\" over \"QRSTUVWXYZ\"";
}

}  // namespace
}  // namespace tavek
