/*
 * Checks the finished title screen pixel by pixel and cell by cell: menu items, frames,
 * underlines, the big lettering and the figure. The fixture plays a fresh run to its end before
 * each test, and the tests then only read its screen. Strokes are checked from two sides, by
 * points or counts that must be present and by bounding boxes that nothing of the same colour may
 * pass.
 */
#include "shell/title_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/shell_run.hpp"

namespace tavek {
namespace {

using testing::Bounds;
using testing::cell_colour;
using testing::cell_text;
using testing::colour_bounds;
using testing::count_colour;
using testing::cursor_item;
using testing::ShellRun;

// The box around every pixel of `colour` inside (x1,y1)-(x2,y2).
Bounds bounds_within(const Framebuffer& fb, int colour, int x1, int y1, int x2, int y2) {
  Bounds b;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (fb.at(x, y) != colour) continue;
      // A negative edge means no pixel has been found yet. Rows are scanned downwards, so the
      // first hit settles y1 and every later one may overwrite y2, while x starts again on each
      // row and needs comparing both ways.
      if (b.x1 < 0 || x < b.x1) b.x1 = x;
      if (b.x2 < x) b.x2 = x;
      if (b.y1 < 0) b.y1 = y;
      b.y2 = y;
    }
  }
  return b;
}

// Comparing edge by edge lets a failure name the side that is off.
void expect_bounds(const Bounds& got, const Bounds& want) {
  EXPECT_EQ(got.x1, want.x1);
  EXPECT_EQ(got.y1, want.y1);
  EXPECT_EQ(got.x2, want.x2);
  EXPECT_EQ(got.y2, want.y2);
}

// The screen reference is initialised from run, so run must stay declared first. The assertion in
// SetUp keeps a test's body from judging the screen of a run that failed.
class TitleScreen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(run.run(), 0); }
  ShellRun run{""};
  const Framebuffer& fb = run.screen();
};

TEST_F(TitleScreen, ListsTheSevenItemsWithTheCursorOnTheFirst) {
  const struct {
    const char* text;
    int row, column, colour;
  } items[] = {
      {"STORY MODE", 10, 8, 10},   {"2 PLAYER MODE", 12, 7, 11}, {"TRAINING MODE", 14, 7, 12},
      {"INSTRUCTIONS", 16, 7, 13}, {"OPTIONS", 18, 9, 9},        {"CREDITS", 20, 9, 6},
      {"EXIT", 22, 11, 7},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.text);
    const int length = static_cast<int>(std::string(item.text).size());
    // One more cell is read on each side, so text running on past either end of an item fails too.
    EXPECT_EQ(cell_text(fb, item.row, item.column - 1, length + 2),
              std::string(" ") + item.text + " ");
    for (int i = 0; i < length; ++i) {
      if (item.text[i] != ' ') {
        EXPECT_EQ(cell_colour(fb, item.row, item.column + i), item.colour);
      }
    }
  }
  EXPECT_EQ(cursor_item(fb), 1);
}

TEST_F(TitleScreen, DrawsTheFramesAndTheUnderlines) {
  expect_bounds(colour_bounds(fb, 2), {10, 60, 200, 199});
  // The box is 191 wide and 140 high, and each corner belongs to two sides: 382 + 280 - 4 = 658
  // pixels. A filled box would have 26740.
  EXPECT_EQ(count_colour(fb, 2), 2 * 191 + 2 * 140 - 4) << "an outline only";
  expect_bounds(colour_bounds(fb, 3), {205, 60, 310, 199});
  EXPECT_EQ(count_colour(fb, 3), 2 * 106 + 2 * 140 - 4);

  const struct {
    int y, x1, x2, colour;
  } underlines[] = {{25, 0, 200, 1}, {55, 170, 310, 4}, {57, 160, 319, 4}};
  for (const auto& u : underlines) {
    SCOPED_TRACE("underline at y " + std::to_string(u.y));
    // Asserting stops at the first gap, so a missing line does not report hundreds of pixels.
    for (int x = u.x1; x <= u.x2; ++x) ASSERT_EQ(fb.at(x, u.y), u.colour) << "x " << x;
    // The pixels just past both ends must be black, unless the line reaches the edge of the
    // screen, as the first does at x 0 and the third at x 319.
    if (u.x1 > 0) {
      EXPECT_EQ(fb.at(u.x1 - 1, u.y), 0);
    }
    if (u.x2 < 319) {
      EXPECT_EQ(fb.at(u.x2 + 1, u.y), 0);
    }
  }
}

TEST_F(TitleScreen, SpellsTheTitleInTwoWordsOfSpacedCapitals) {
  const struct {
    int colour, y1, y2, x1, x2;
  } words[] = {{1, 0, 20, 0, 200}, {4, 30, 50, 170, 310}};
  for (const auto& w : words) {
    SCOPED_TRACE("word in colour " + std::to_string(w.colour));
    // The search goes over the full width and a little above and below the word, so a stray pixel
    // there widens the box and fails. For the second word it covers rows 27 to 51, which stops
    // short of the underline at 55 in the same colour.
    expect_bounds(bounds_within(fb, w.colour, 0, std::max(0, w.y1 - 3), 319, w.y2 + 1),
                  {w.x1, w.y1, w.x2, w.y2});
    // Each letter is 20 pixels wide, with nine clear columns before the next.
    for (int left = w.x1; left + 20 < w.x2; left += 30) {
      SCOPED_TRACE("letter at x " + std::to_string(left));
      EXPECT_GT(bounds_within(fb, w.colour, left, w.y1, left + 20, w.y2).width(), 0);
      EXPECT_EQ(bounds_within(fb, w.colour, left + 21, w.y1, left + 29, w.y2).width(), 0);
    }
  }
}

TEST_F(TitleScreen, DrawsTheFigureInItsFrame) {
  // Points that lie on the figure's strokes: the ends of every line and the
  // outermost points of the head and the hands.
  const struct {
    int x, y;
  } points[] = {
      {230, 80},  {270, 80},  {250, 63},  {250, 97},  {250, 65},  {260, 71},  {236, 71},
      {246, 65},  {253, 75},  {259, 75},  {233, 75},  {239, 75},  {248, 83},  {250, 83},
      {260, 82},  {249, 92},  {250, 98},  {250, 140}, {230, 165}, {270, 165}, {230, 198},
      {270, 198}, {250, 105}, {225, 135}, {225, 110}, {223, 108}, {227, 108}, {275, 135},
      {275, 150}, {273, 152}, {277, 152},
  };
  for (const auto& p : points) {
    EXPECT_EQ(fb.at(p.x, p.y), 1) << "(" << p.x << "," << p.y << ")";
  }
  // The points show that the strokes are there; this box shows that none goes further. It is
  // searched strictly inside the frame, and its sides are points listed above: x 223 and 277 at
  // the hands, y 63 at the top of the head and 198 at the feet.
  expect_bounds(bounds_within(fb, 1, 206, 61, 309, 198), {223, 63, 277, 198});
  EXPECT_EQ(fb.at(250, 120), 1) << "the body";
  EXPECT_EQ(fb.at(240, 100), 0) << "the head is an outline";
}

}  // namespace
}  // namespace tavek
