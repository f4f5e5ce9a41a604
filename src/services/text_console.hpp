#pragma once
#include <cstdint>
#include <string_view>

#include "services/framebuffer.hpp"

namespace tavek {

// Rows 1 to 24 scroll; row 25 lies below the scrolling window.
inline constexpr int kScrollRows = 24;
inline constexpr int kCellSize = 8;
// The next print zone ending moves on in zones of 14 columns.
inline constexpr int kPrintZoneWidth = 14;

// How a printed item ends.
enum class LineEnd { Break, None, NextZone };

// The 40 x 25 grid of 8 x 8 text cells over the screen, with its cursor and
// text colour. Each character fills its whole cell: glyph pixels in the text
// colour, the rest colour 0, so printing blanks erases.
class TextConsole {
 public:
  explicit TextConsole(Framebuffer& fb) : m_fb(fb) { forget_all(); }

  // Text colour 15, cursor at row 1, column 1.
  void reset();
  void home() { m_row = m_column = 1; }

  void set_colour(std::uint8_t colour) { m_colour = colour; }
  std::uint8_t colour() const { return m_colour; }

  // Returns false, moving nothing, outside rows 1-25 or columns 1-40.
  bool move_cursor(int row, int column);
  int row() const { return m_row; }
  // May be 41 after an item that filled its row: the next character wraps.
  int column() const { return m_column; }

  // Writes an item at the cursor: wraps first when it does not fit in what
  // is left of the row (unless the cursor is at column 1), continues on the
  // next row when longer than a row, then ends as asked.
  void print_text(std::string_view text, LineEnd end);

  // Moves to column 1 of the next row, scrolling rows 1-24 from row 24.
  void new_line();

  // The characters the console has put on the screen and not lost since.
  const ScreenText& text() const { return m_text; }
  // Forgets every character: the screen was cleared or drawn over whole.
  void forget_all();
  // Forgets the characters of every cell the pixel box x1,y1 - x2,y2 touches.
  void forget_box(int x1, int y1, int x2, int y2);
  // The row a menu's cursor points at, 0 for none.
  void point_at_row(int row);

 private:
  void put_char(std::uint8_t ch);
  void draw_cell(int row, int column, std::uint8_t ch);
  void scroll();

  Framebuffer& m_fb;
  int m_row = 1;
  int m_column = 1;
  std::uint8_t m_colour = 15;
  ScreenText m_text;
};

}  // namespace tavek
