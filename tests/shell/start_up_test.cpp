/*
 * Checks start-up from the first intro picture to the title menu, the state it loads, and its stop
 * on missing or short data files. Tests build a ShellRun, then set tick handlers, timed keys or
 * changed files before they call run(), and read the screen and the game afterwards. A good start
 * ends with status 0 once there are no more keys, a failed one with status 1.
 */
#include "shell/start_up.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/headless_platform.hpp"
#include "shell/shell_run.hpp"

namespace tavek {
namespace {

using testing::cell_text;
using testing::count_colour;
using testing::cursor_item;
using testing::keys;
using testing::kLogoColour;
using testing::kStarsColour;
using testing::region_matches;
using testing::row_text;
using testing::ShellRun;

TEST(StartUp, ShowsEachIntroPictureForItsTimeAndThenTheTitle) {
  ShellRun run("");
  struct Sample {
    double at_s;
    int colour;
    // A count of -1 marks a sample not yet taken; one that is never taken keeps it and fails the
    // comparison with the full screen.
    int pixels = -1;
  } samples[] = {{0.1, kStarsColour}, {2.9, kStarsColour}, {3.2, kLogoColour}, {7.9, kLogoColour}};
  run.d.platform.on_tick([&](double now_s) {
    for (Sample& s : samples) {
      // Ticks need not fall on the wanted times, so the first tick at or after each one takes the
      // sample. The times close in on the changes: the stars still fill the screen at 2.9, the
      // logo does by 3.2 and still at 7.9.
      if (s.pixels < 0 && now_s >= s.at_s) s.pixels = count_colour(run.screen(), s.colour);
    }
  });
  EXPECT_EQ(run.run(), 0);
  for (const Sample& s : samples) {
    EXPECT_EQ(s.pixels, kScreenBytes) << "picture of colour " << s.colour << " at " << s.at_s;
  }
  EXPECT_GE(run.d.platform.monotonic_s(), 8.0) << "the menu comes after both pictures";
  EXPECT_EQ(count_colour(run.screen(), kLogoColour), 0) << "the title screen is drawn on black";
  EXPECT_EQ(cell_text(run.screen(), 10, 8, 10), "STORY MODE");
}

TEST(StartUp, KeysTypedDuringTheIntroAreReadByTheMainMenu) {
  ShellRun run("");
  // Down comes during the first picture and Enter during the second. Enter alone would open the
  // story submenu, so the two-player heading shows that both keys were kept, in order.
  run.d.platform.type_at(1.0, {0, scan::kDown});
  run.d.platform.type_at(5.0, {kEnter});
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(cell_text(run.screen(), 10, 7, 13), "2 PLAYER MODE") << "the submenu is open";
  EXPECT_EQ(cursor_item(run.screen()), 2);
}

TEST(StartUp, EnterTypedDuringTheIntroOpensTheStorySubmenu) {
  ShellRun run("");
  run.d.platform.type_at(2.0, {kEnter});
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(cell_text(run.screen(), 10, 7, 10), "STORY MODE");
  EXPECT_EQ(cell_text(run.screen(), 12, 9, 4), "Easy");
}

TEST(StartUp, BuildsTheCursorAndLoadsTheGamesState) {
  ShellRun run("");
  EXPECT_EQ(run.run(), 0);
  const Sprite& cursor = run.game.MenuCursor;
  ASSERT_EQ(cursor.width, 11);
  ASSERT_EQ(cursor.height, 11);
  // Put alone on a black screen, the sprite shows exactly the arrow.
  Framebuffer fb;
  ASSERT_TRUE(put_sprite(fb, 0, 0, cursor, PixelAction::Copy));
  EXPECT_TRUE(region_matches(fb, 0, 0,
                             {
                                 ".....9.....",
                                 "......9....",
                                 ".......9...",
                                 "........9..",
                                 ".........9.",
                                 "99999999999",
                                 ".........9.",
                                 "........9..",
                                 ".......9...",
                                 "......9....",
                                 ".....9.....",
                             }));

  const std::vector<std::string> lines = testing::shipped_phrase_lines();
  // The game counts phrases from 1 and the vector from 0, so phrase 135 is lines[134].
  EXPECT_EQ(run.game.PhraseList[1], lines[0]);
  EXPECT_EQ(run.game.PhraseList[135], lines[134]);
  EXPECT_EQ(run.game.PhraseList[401], lines[400]);
  EXPECT_EQ(run.game.ScoreTable[1].time, 21);
  EXPECT_EQ(run.game.ScoreTable[1].name, "TAV");
  EXPECT_EQ(run.game.ScoreTable[15].time, 120);
  EXPECT_EQ(run.game.ScoreTable[15].name, "HUM");
  // Level pictures count from 0, unlike phrases and scores, so entry 8 is level 9.
  EXPECT_EQ(run.game.LevelPictures[0], "level1.lev");
  EXPECT_EQ(run.game.LevelPictures[8], "level9.lev");
  EXPECT_EQ(run.game.SoundSetting, "On");
  // The difficulty stays 0 until a story item sets it to 1, 2 or 3.
  EXPECT_EQ(run.game.StoryDifficulty, 0);
}

TEST(StartUp, MissingOrShortDataFilesStopTheGame) {
  const struct {
    const char* what;
    std::function<void(ShellRun&)> spoil;
    std::string message;
  } cases[] = {
      {"no phrase file", [](ShellRun& r) { remove(r.d.folder.path() / "Text.VKD"); },
       "File not found"},
      {"a phrase file of 400 lines",
       [](ShellRun& r) {
         // The load needs 401 lines, so taking off the last one leaves it one short.
         std::vector<std::string> lines = testing::shipped_phrase_lines();
         lines.pop_back();
         r.write_phrase_file(lines);
       },
       "Input past end of file"},
      {"no score file", [](ShellRun& r) { remove(r.d.folder.path() / "Scores.VKD"); },
       "File not found"},
      {"a score file without names",
       [](ShellRun& r) {
         // Fifteen times with no names make the load run out of input.
         std::string times;
         for (int i = 0; i < 15; ++i) times += " 30 \r\n";
         r.d.folder.write("Scores.VKD", times);
       },
       "Input past end of file"},
      {"no logo", [](ShellRun& r) { remove(r.d.folder.path() / "logo.vkd"); }, "File not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The single key is there for the error prompt, which has to use it up.
    ShellRun run(keys({"Enter"}));
    // The constructor has already written a full set of files, so each case spoils just one of
    // them before the run.
    c.spoil(run);
    EXPECT_EQ(run.run(), 1);
    // With position 0, rfind tests only the start of the row, so text after the message does not
    // matter.
    EXPECT_EQ(row_text(run.screen(), 1).rfind(c.message, 0), 0u) << row_text(run.screen(), 1);
    bool prompt = false;
    // The prompt's row is left open within 2 to 4, and one match is enough.
    for (int row = 2; row <= 4; ++row) {
      // The rest of the row may still show the intro picture.
      prompt =
          prompt || row_text(run.screen(), row).rfind("Hit any key to return to system", 0) == 0;
    }
    EXPECT_TRUE(prompt);
    EXPECT_TRUE(run.d.platform.script_used_up()) << "the error waits for a key";
  }
}

}  // namespace
}  // namespace tavek
