/*
 * Drives the two-item mode menu and the item chooser with scripted keys, then reads the outcome
 * from screen pixels, tones and MenuChoice. A script without a choosing key makes the menu throw
 * ProgramEnd at its next key request, which leaves the open menu on the screen to be examined. A
 * script with Enter or Space lets the call return, so the erased cursor can be checked. Menu
 * scenes must have their background file and cursor sprite prepared before the menu is drawn.
 */
#include "rounds/mode_menu.hpp"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.hpp"
#include "rounds/round_scene.hpp"
#include "services/errors.hpp"

namespace tavek {
namespace {

using testing::RoundScene;
using testing::Tones;

// Differs from the text colours checked here (1, 11 and 15) and from the background's 3, so one
// pixel is enough to recognise the arrow.
constexpr int kCursorColour = 9;

struct MenuScene : RoundScene {
  explicit MenuScene(const std::string& script) : RoundScene(script) {
    write_background();
    make_menu_cursor();
  }
  // Whether the cursor arrow stands at (98, y): its tip, two pixels in from
  // the right edge of the 11 x 11 sprite, on the middle row.
  bool cursor_at(int y) const { return screen().at(98 + 10, y + 5) == kCursorColour; }
};

TEST(ModeMenu, DrawsTheBoxTitleAndItemsOverTheBackground) {
  MenuScene scene("");
  // With an empty script the first key request ends the program, so the call cannot return and the
  // menu stays fully drawn.
  EXPECT_THROW(draw_mode_menu(scene.game, "2 Player Time A.", 12), ProgramEnd);
  EXPECT_EQ(testing::cell_text(scene.screen(), 9, 12, 16), "2 Player Time A.");
  EXPECT_EQ(scene.colour_at(9, 12), 1);
  EXPECT_EQ(testing::cell_text(scene.screen(), 12, 15, 4), "Play");
  EXPECT_EQ(scene.colour_at(12, 15), 11);
  EXPECT_EQ(testing::cell_text(scene.screen(), 14, 15, 10), "Back To MM");
  EXPECT_EQ(scene.colour_at(14, 15), 15);
  EXPECT_EQ(scene.screen().at(80, 50), 1) << "the box";
  EXPECT_EQ(scene.screen().at(79, 50), 3) << "the background";
  EXPECT_EQ(scene.screen().at(150, 72), 1) << "the line under the title";
  EXPECT_EQ(scene.game.MenuChoice, 1);
  EXPECT_TRUE(scene.cursor_at(85));
}

TEST(ModeMenu, MovesBetweenTheTwoItemsAndChooses) {
  const struct {
    std::string script;
    int choice;
    int beeps;
  } cases[] = {
      {"key Enter", 1, 0},
      {"key Space", 1, 0},
      {"key Up\nkey Enter", 1, 1},  // already on "Play": a beep, no move
      {"key Down\nkey Enter", 2, 1},
      {"key Down\nkey Down\nkey Space", 2, 2},  // already on "Back To MM"
      {"key 2\nkey 8\nkey Enter", 1, 2},        // the keypad with Num Lock on
      {"key Down\nkey Up\nkey Down\nkey Enter", 2, 3},
      {"text q5x\nkey Left\nkey Tab\nkey Enter", 1, 0},  // other keys do nothing
  };
  for (const auto& c : cases) {
    MenuScene scene(c.script + "\n");
    draw_mode_menu(scene.game, "Training Mode", 13);
    EXPECT_EQ(scene.game.MenuChoice, c.choice) << c.script;
    // The count constructor builds the expected list: three beeps give three copies of (400, 1),
    // and zero beeps give an empty list.
    EXPECT_EQ(scene.tones(), Tones(c.beeps, {400, 1})) << c.script;
    EXPECT_FALSE(scene.cursor_at(85) || scene.cursor_at(101)) << "the cursor is erased";
    EXPECT_EQ(scene.screen().at(98, 85), 0) << "XOR restores the box";
  }
}

TEST(ModeMenu, TheCursorFollowsTheChoice) {
  MenuScene down("key Down\n");
  EXPECT_THROW(draw_mode_menu(down.game, "Round Robin", 13), ProgramEnd);
  EXPECT_EQ(down.game.MenuChoice, 2);
  EXPECT_TRUE(down.cursor_at(101));
  EXPECT_FALSE(down.cursor_at(85));

  // The second Down is refused on the last item. Were the arrow XORed once more there, it would
  // vanish from y = 101.
  MenuScene stays("key Down\nkey Down\n");
  EXPECT_THROW(draw_mode_menu(stays.game, "Round Robin", 13), ProgramEnd);
  EXPECT_TRUE(stays.cursor_at(101)) << "drawn once, not erased by the refused move";
}

TEST(ModeMenu, EscEndsTheProgramOnEitherItem) {
  for (const std::string script : {"key Esc\nkey Enter\n", "key Down\nkey Esc\nkey Enter\n"}) {
    MenuScene scene(script);
    try {
      draw_mode_menu(scene.game, "Training Mode", 13);
      ADD_FAILURE() << "the menu returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 0);
    }
    // Running out of keys also throws ProgramEnd, so the unread Enter is what proves that Esc
    // itself ended the program.
    EXPECT_FALSE(scene.d.platform.script_used_up()) << "ended at once";
  }
}

TEST(ChooseItem, MovesSixteenPixelsAnItemWithinAnyRun) {
  RoundScene scene("key Down\nkey Down\nkey Down\nkey Up\nkey Enter\n");
  scene.make_menu_cursor();
  scene.game.MenuChoice = 3;
  int y = 40;
  // The cursor has to be on the screen before the chooser runs, because its first XOR at this
  // place is meant to erase it.
  scene.game.device.put_sprite(50, y, scene.game.MenuCursor, PixelAction::Xor);
  // From item 3 at y = 40, the Downs lead to 4 at 56 and 5 at 72, the third is refused, and Up
  // returns to 4 at 56.
  choose_item(scene.game, 3, 5, 50, y);
  EXPECT_EQ(scene.game.MenuChoice, 4);
  EXPECT_EQ(y, 56);
  EXPECT_EQ(testing::count_colour(scene.screen(), kCursorColour), 0);
}

}  // namespace
}  // namespace tavek
