/*
 * Drives the title screen's menu with key scripts and checks what is left on the screen, which
 * tones sounded and how the run ended. A test spells out its keys as a list, often an opening
 * sequence extended by then, turns it into a script with keys and hands it to a fresh ShellRun.
 * Results are read after run() returns, so the screen is the final one while the tones cover the
 * whole run. A script that runs dry ends the run with status 0, just as Esc and EXIT do.
 */
#include "shell/main_menu.hpp"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.hpp"
#include "shell/shell_run.hpp"

namespace tavek {
namespace {

using testing::cell_colour;
using testing::cell_text;
using testing::cursor_item;
using testing::fresh_title_screen;
using testing::keys;
using testing::ShellRun;

using Keys = std::vector<std::string>;

// These sequences count from the main menu's first item, where the cursor stands at the start.
// Options is item 5, so its four Downs leave four beeps behind, which the expected counts below
// include.
const Keys kOpenStory = {"Enter"};
const Keys kOpenTwoPlayer = {"Down", "Enter"};
const Keys kOpenTraining = {"Down", "Down", "Enter"};
const Keys kOpenOptions = {"Down", "Down", "Down", "Down", "Enter"};

// The first list comes in by value, so extending it leaves the shared opening sequences as they
// are.
Keys then(Keys first, const Keys& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// The beeps of the cursor keys, each 400 Hz for one tick.
void expect_cursor_beeps(const ShellRun& run, int count) {
  // A wrong count leaves only this helper, so the caller's remaining cases still run.
  ASSERT_EQ(run.tone_count(), count);
  for (const ToneRecord& tone : run.d.platform.tones()) {
    EXPECT_EQ(tone.frequency_hz, 400);
    EXPECT_NEAR(tone.duration_ticks, 1, 1e-9);
  }
}

// Enter makes no sound, while a cursor key beeps even when the cursor cannot move. With 2 on EXIT,
// six presses reach item 7, the seventh stays there, Up goes back to 6, and 8 beeps have sounded.
// In a submenu the first choice is item 2, so four Downs from Easy go to 3, 4 and 5 and then stay
// on 5.
TEST(MainMenu, CursorKeysMoveWithinTheListAndBeepEvenAtItsEnds) {
  const struct {
    const char* what;
    Keys keys;
    int item;
    int beeps;
  } cases[] = {
      {"Up on the first item", {"Up"}, 1, 1},
      {"8 on the first item", {"8"}, 1, 1},
      {"Down", {"Down"}, 2, 1},
      {"2", {"2"}, 2, 1},
      {"8 after Down", {"Down", "8"}, 1, 2},
      {"Up after 2", {"2", "Up"}, 1, 2},
      {"down to EXIT", Keys(6, "Down"), 7, 6},
      {"Down on EXIT", Keys(7, "Down"), 7, 7},
      {"2 on EXIT", then(Keys(6, "2"), {"2", "Up"}), 6, 8},
      {"other keys", {"a", "5", "Left", "Right", "Tab", "Backspace", "PgDn", "F1"}, 1, 0},
      {"Up on Easy", then(kOpenStory, {"Up"}), 2, 1},
      {"Down on the story's Back", then(kOpenStory, Keys(4, "Down")), 5, 4},
      {"Up on the sound item", then(kOpenOptions, {"Up"}), 2, 5},
      {"Down on the options' Back", then(kOpenOptions, {"Down", "2"}), 3, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run(keys(c.keys));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(cursor_item(run.screen()), c.item);
    expect_cursor_beeps(run, c.beeps);
  }
}

TEST(MainMenu, EnterAndSpaceBothSelect) {
  for (const std::string select : {"Enter", "Space"}) {
    SCOPED_TRACE(select);
    ShellRun run(keys({"Down", "Down", select}));
    EXPECT_EQ(run.run(), 0);
    // The main menu has STORY MODE on row 10, so Training there means that the submenu is open.
    EXPECT_EQ(cell_text(run.screen(), 10, 8, 8), "Training");
    EXPECT_EQ(cursor_item(run.screen()), 2);
  }
}

TEST(MainMenu, SubmenusReplaceTheItemsInsideTheFrame) {
  struct Item {
    const char* text;
    int row, column, colour;
  };
  const struct {
    const char* heading;
    int heading_column;
    Keys open;
    std::vector<Item> items;
  } cases[] = {
      {"STORY MODE",
       7,
       kOpenStory,
       {{"Easy", 12, 9, 11}, {"Normal", 14, 9, 10}, {"Hard", 16, 9, 12}, {"Back", 18, 9, 15}}},
      {"2 PLAYER MODE",
       7,
       kOpenTwoPlayer,
       {{"Round Robin", 12, 8, 11},
        {"Play", 14, 10, 12},
        {"2PlayerTime.A.", 16, 7, 2},
        {"Back", 18, 10, 15}}},
      {"Training",
       8,
       kOpenTraining,
       {{"Normal", 12, 10, 10},
        {"Time Training", 14, 7, 12},
        {"Scores", 16, 10, 9},
        {"Back", 18, 11, 15}}},
      {"Options", 9, kOpenOptions, {{"Sound On", 12, 8, 12}, {"Back", 14, 10, 15}}},
  };
  const std::string blank_row(20, ' ');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    ShellRun run(keys(c.open));
    EXPECT_EQ(run.run(), 0);
    const Framebuffer& fb = run.screen();
    const std::string heading = c.heading;
    // All 20 cells from column 4 to 23 are compared, so remains of the main item show too. STORY
    // MODE at column 7 gives 3 blanks, 10 characters and 7 blanks.
    EXPECT_EQ(cell_text(fb, 10, 4, 20),
              std::string(c.heading_column - 4, ' ') + heading +
                  std::string(24 - c.heading_column - heading.size(), ' '));
    EXPECT_EQ(cell_colour(fb, 10, c.heading_column), 1);
    // Row 10 ends at y 79, so the line runs two pixels below the heading's cells. The assertion
    // stops at the first gap instead of reporting up to 131 pixels.
    for (int x = 30; x <= 160; ++x) ASSERT_EQ(fb.at(x, 81), 1) << "heading line at x " << x;
    EXPECT_EQ(fb.at(29, 81), 0);
    EXPECT_EQ(fb.at(161, 81), 0);

    // Indexed by screen row, so 23 entries reach row 22, where the seventh main item stands.
    std::vector<bool> item_row(23, false);
    for (const Item& item : c.items) {
      SCOPED_TRACE(item.text);
      const std::string text = item.text;
      EXPECT_EQ(cell_text(fb, item.row, item.column, text.size()), text);
      EXPECT_EQ(cell_colour(fb, item.row, item.column), item.colour);
      item_row[item.row] = true;
    }
    // A submenu with fewer items must have cleared the main ones below it: Options uses rows 12
    // and 14, so rows 15 to 22 have to be blank.
    for (int row = 14; row <= 22; ++row) {
      if (!item_row[row]) {
        EXPECT_EQ(cell_text(fb, row, 4, 20), blank_row) << "row " << row;
      }
    }
    EXPECT_EQ(cursor_item(fb), 2) << "the heading takes the place of item 1";
  }
}

TEST(MainMenu, BackBringsBackTheMainItemsWithTheCursorOnTheFirst) {
  // A run without keys gives the reference for a full pixel comparison, arrow included. It fits
  // the menu after Back only if the cursor is on item 1 again.
  const Pixels title = fresh_title_screen();
  // The cursor enters a submenu on item 2. Three Downs reach Back as item 5, and in the shorter
  // Options one Down reaches it as item 3.
  const struct {
    const char* what;
    Keys keys;
  } cases[] = {
      {"story", then(kOpenStory, {"Down", "Down", "Down", "Enter"})},
      {"two players", then(kOpenTwoPlayer, {"Down", "Down", "Down", "Enter"})},
      {"training", then(kOpenTraining, {"Down", "Down", "Down", "Enter"})},
      {"options", then(kOpenOptions, {"Down", "Enter"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run(keys(c.keys));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(cursor_item(run.screen()), 1);
    EXPECT_TRUE(run.screen().pixels() == title) << "the submenu is wholly erased";
  }
}

TEST(MainMenu, TheSoundSwitchesOffAndOnAgain) {
  // The four beeps come from opening Options with the sound still on. With it off, keys move the
  // cursor silently; once it is on again, the next Down adds a fifth beep.
  const struct {
    const char* what;
    Keys keys;
    const char* setting;
    int cursor;
    int beeps;
  } cases[] = {
      {"once", then(kOpenOptions, {"Enter"}), "Off", 2, 4},
      {"once, then keys", then(kOpenOptions, {"Enter", "Down", "Up", "Up", "8"}), "Off", 2, 4},
      {"twice", then(kOpenOptions, {"Enter", "Space"}), "On", 2, 4},
      {"twice, then a key", then(kOpenOptions, {"Enter", "Enter", "Down"}), "On", 3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run(keys(c.keys));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.game.SoundSetting, c.setting);
    // On is a letter shorter than Off, so the ninth cell is read as well: after switching back it
    // must be blank, with no f left over.
    EXPECT_EQ(cell_text(run.screen(), 12, 8, 9),
              std::string("Sound ") + c.setting + (c.setting == std::string("On") ? " " : ""));
    EXPECT_EQ(cell_colour(run.screen(), 12, 8), 12);
    EXPECT_EQ(cursor_item(run.screen()), c.cursor);
    expect_cursor_beeps(run, c.beeps);
  }
}

TEST(MainMenu, SoundOffSilencesTheMainMenuToo) {
  // After the sound goes off, Down and Enter take Back, and Down, Down, Up move the main cursor 1,
  // 2, 3, 2 without a tone. The four beeps are those on the way to Options.
  ShellRun run(keys(then(kOpenOptions, {"Enter", "Down", "Enter", "Down", "Down", "Up"})));
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(cursor_item(run.screen()), 2);
  expect_cursor_beeps(run, 4);
}

TEST(MainMenu, EscEndsTheProgramFromEveryList) {
  const struct {
    const char* what;
    Keys keys;
  } cases[] = {
      {"main menu", {"Down", "Esc"}},
      {"story submenu", then(kOpenStory, {"Esc"})},
      {"two-player submenu", then(kOpenTwoPlayer, {"Down", "Esc"})},
      {"training submenu", then(kOpenTraining, {"Esc"})},
      {"options submenu", then(kOpenOptions, {"Esc"})},
      {"help chooser", {"Down", "Down", "Down", "Enter", "Down", "Esc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The keys after Esc are never read.
    ShellRun run(keys(then(c.keys, {"Enter", "Down"})));
    EXPECT_EQ(run.run(), 0);
    // Status 0 also comes from a script that runs dry, so it takes the unread keys to prove that
    // Esc ended the run.
    EXPECT_FALSE(run.d.platform.script_used_up());
  }
}

TEST(MainMenu, ExitEndsTheProgram) {
  // Six Downs go from item 1 to EXIT as item 7, and the Up after Enter has to stay unread.
  ShellRun run(keys(then(Keys(6, "Down"), {"Enter", "Up"})));
  EXPECT_EQ(run.run(), 0);
  EXPECT_FALSE(run.d.platform.script_used_up());
  EXPECT_EQ(cursor_item(run.screen()), 0) << "the selection erased the cursor";
}

TEST(MainMenu, TheStoryItemsSetTheDifficultyBeforeTheStoryStarts) {
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    // Easy, Normal and Hard are zero, one and two Downs from the submenu's first choice, giving 1,
    // 2 and 3.
    ShellRun run(keys(then(then(kOpenStory, Keys(difficulty - 1, "Down")), {"Enter"})));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.game.StoryDifficulty, difficulty);
  }
}

}  // namespace
}  // namespace tavek
