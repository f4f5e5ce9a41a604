#include "services/text_console.hpp"

#include <gtest/gtest.h>

#include "services/font.hpp"
#include "support/screen_reader.hpp"

namespace tavek {
namespace {

using testing::cell_colour;
using testing::row_text;

// fb must stay declared before text: members are built in that order, and text is built from fb.
struct Console {
  Framebuffer fb;
  TextConsole text{fb};
  Console() { text.reset(); }
};

TEST(TextConsole, CharactersFillTheirWholeCell) {
  Console c;
  c.fb.fill(9);
  c.text.move_cursor(10, 3);
  c.text.set_colour(12);
  c.text.print_text("A ", LineEnd::Break);
  // Row 10, column 3 covers x 16-23, y 72-79.
  for (int y = 72; y < 80; ++y) {
    for (int x = 16; x < 24; ++x) {
      // Bit 0x80 is the leftmost pixel of a glyph row, so x 18 tests 0x80 >> 2 = 0x20.
      const bool ink = (kFont['A'][y - 72] & (0x80 >> (x - 16))) != 0;
      EXPECT_EQ(c.fb.at(x, y), ink ? 12 : 0) << x << "," << y;
      EXPECT_EQ(c.fb.at(x + 8, y), 0) << "a blank erases its cell";
    }
  }
  // The two cells end at x 31 and begin at y 72, so these neighbours must keep the background
  // colour 9.
  EXPECT_EQ(c.fb.at(15, 72), 9);
  EXPECT_EQ(c.fb.at(32, 72), 9);
  EXPECT_EQ(c.fb.at(16, 71), 9);
  EXPECT_EQ(cell_colour(c.fb, 10, 3), 12);
  EXPECT_EQ(c.text.row(), 11);
  EXPECT_EQ(c.text.column(), 1);
}

TEST(TextConsole, EndingsMoveTheCursor) {
  // Zones are 14 columns wide and start at 1, 15 and 29. From column 11 "abc" ends at 14 and the
  // cursor goes to 15. From 12 it ends at 15, and the next zone, 29 to 42, would pass column 40,
  // so the cursor drops a row.
  const struct {
    int column;
    LineEnd end;
    int row_after, column_after;
  } cases[] = {
      {1, LineEnd::None, 5, 4},       {1, LineEnd::Break, 6, 1},      {1, LineEnd::NextZone, 5, 15},
      {10, LineEnd::NextZone, 5, 15}, {11, LineEnd::NextZone, 5, 15},  // ends at column 14
      {12, LineEnd::NextZone, 6, 1},  // from column 15 on no further whole zone fits
      {30, LineEnd::NextZone, 6, 1},
  };
  for (const auto& c : cases) {
    Console con;
    con.text.move_cursor(5, c.column);
    con.text.print_text("abc", c.end);
    EXPECT_EQ(con.text.row(), c.row_after) << "from column " << c.column;
    EXPECT_EQ(con.text.column(), c.column_after) << "from column " << c.column;
  }
}

TEST(TextConsole, AnItemThatDoesNotFitStartsOnTheNextRow) {
  Console c;
  c.text.move_cursor(3, 36);
  c.text.print_text("Hello", LineEnd::None);  // fits exactly: columns 36-40
  EXPECT_EQ(row_text(c.fb, 3), std::string(35, ' ') + "Hello");
  c.text.print_text("X", LineEnd::None);  // the row is full
  EXPECT_EQ(row_text(c.fb, 4), "X");

  c.text.move_cursor(6, 38);
  // "four" would need columns 38 to 41, so the whole item moves down and row 6 stays empty.
  c.text.print_text("four", LineEnd::Break);
  EXPECT_EQ(row_text(c.fb, 6), "");
  EXPECT_EQ(row_text(c.fb, 7), "four");
  EXPECT_EQ(c.text.row(), 8);

  // Longer than a row: from column 1 it simply runs on.
  c.text.move_cursor(10, 1);
  const std::string long_text = std::string(40, 'a') + "bcd";
  c.text.print_text(long_text, LineEnd::Break);
  EXPECT_EQ(row_text(c.fb, 10), std::string(40, 'a'));
  EXPECT_EQ(row_text(c.fb, 11), "bcd");
  EXPECT_EQ(c.text.row(), 12);

  // Exactly one row with a line break moves down once.
  c.text.move_cursor(15, 1);
  c.text.print_text(std::string(40, 'z'), LineEnd::Break);
  // Filling the row and the line break must count as one move; taken separately they would end on
  // row 17.
  EXPECT_EQ(c.text.row(), 16);
  EXPECT_EQ(row_text(c.fb, 16), "");
}

TEST(TextConsole, RowsOneToTwentyFourScrollAndRowTwentyFiveStays) {
  Console c;
  c.text.move_cursor(1, 1);
  c.text.print_text("top", LineEnd::Break);
  c.text.move_cursor(2, 1);
  c.text.print_text("second", LineEnd::Break);
  c.text.move_cursor(25, 1);
  c.text.print_text("bottom", LineEnd::None);
  c.text.move_cursor(24, 1);
  c.text.print_text("last", LineEnd::Break);
  // The break on row 24 moves rows 1 to 24 up by one: "top" is lost, "second" goes from 2 to 1 and
  // "last" from 24 to 23. The cursor stays on 24.
  EXPECT_EQ(row_text(c.fb, 1), "second");
  EXPECT_EQ(row_text(c.fb, 23), "last");
  EXPECT_EQ(row_text(c.fb, 24), "");
  EXPECT_EQ(row_text(c.fb, 25), "bottom");
  EXPECT_EQ(c.text.row(), 24);

  // Wrapping off row 24 scrolls too.
  c.text.move_cursor(24, 38);
  // Seven letters do not fit from column 38, so the item needs a new row. The scroll makes one and
  // takes "last" from row 23 to 22.
  c.text.print_text("wrapped", LineEnd::None);
  EXPECT_EQ(row_text(c.fb, 24), "wrapped");
  EXPECT_EQ(row_text(c.fb, 22), "last");

  // A line break on row 25 stays there and scrolls nothing.
  c.text.move_cursor(25, 1);
  c.text.print_text("end", LineEnd::Break);
  EXPECT_EQ(c.text.row(), 25);
  EXPECT_EQ(row_text(c.fb, 24), "wrapped");
}

TEST(TextConsole, RefusesPlacesOffTheGrid) {
  Console c;
  const struct {
    int row, column;
    bool ok;
  } cases[] = {{1, 1, true},   {25, 40, true}, {0, 1, false},
               {26, 1, false}, {1, 0, false},  {1, 41, false}};
  // The cases sit on the grid's corners and one step outside each of its four sides.
  for (const auto& k : cases) EXPECT_EQ(c.text.move_cursor(k.row, k.column), k.ok);
}

// The console's own record of the characters it printed, row by row, as a
// back-end that speaks the screen's words reads them.
std::string kept_row(const Console& c, int row) {
  const auto& cells = c.text.text().cells[row - 1];
  std::string text(cells.begin(), cells.end());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(TextConsole, KeepsTheTextItPrintedUntilItIsScrolledOffOrForgotten) {
  Console c;
  c.text.move_cursor(3, 5);
  c.text.print_text("Tries left = 5", LineEnd::Break);
  c.text.set_colour(0);
  c.text.move_cursor(3, 5);
  c.text.print_text("Tries", LineEnd::None);  // printed in the background's colour
  EXPECT_EQ(kept_row(c, 3), "          left = 5");
  EXPECT_EQ(kept_row(c, 3), row_text(c.fb, 3));

  c.text.set_colour(15);
  c.text.move_cursor(24, 1);
  c.text.print_text("last", LineEnd::Break);  // scrolls rows 1 to 24
  EXPECT_EQ(kept_row(c, 2), "          left = 5");
  EXPECT_EQ(kept_row(c, 23), "last");
  EXPECT_EQ(kept_row(c, 24), "");

  const struct {
    int x1, y1, x2, y2;
    const char* row2;  // what row 2 keeps after the box at x1,y1 - x2,y2
  } boxes[] = {
      {0, 0, 7, 7, "           left = 5"},         // row 1 only
      {-50, 8, 95, 8, "            eft = 5"},      // one pixel line across columns 1 to 12
      {319, 15, 96, 15, "           l"},           // corners given either way round
      {-10, -10, -1, 199, "           left = 5"},  // wholly off the screen
  };
  for (const auto& b : boxes) {
    Console k;
    k.text.move_cursor(2, 1);
    k.text.print_text("           left = 5", LineEnd::Break);
    const std::uint64_t version = k.text.text().version;
    k.text.forget_box(b.x1, b.y1, b.x2, b.y2);
    EXPECT_EQ(kept_row(k, 2), b.row2) << b.x1 << "," << b.y1;
    // A box that forgets something says so by a new version.
    EXPECT_EQ(k.text.text().version != version, std::string(b.row2) != "           left = 5");
  }

  c.text.point_at_row(12);
  EXPECT_EQ(c.text.text().pointed_row, 12);
  c.text.forget_all();
  EXPECT_EQ(kept_row(c, 23), "");
  EXPECT_EQ(c.text.text().pointed_row, 0);
}

}  // namespace
}  // namespace tavek
