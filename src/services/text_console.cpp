/*
 * Draws text as pixels in the framebuffer while keeping a grid of the characters on show, whose
 * version number rises when they change. Printing runs from print_text through put_char to
 * draw_cell, and new_line scrolls pixels and grid together so that they stay matched. The column
 * may rest at 41, which delays the wrap until another character comes. Code that paints over text
 * by other means must call forget_all or forget_box, or the grid keeps characters that are gone.
 */
#include "services/text_console.hpp"

#include <algorithm>
#include <cstring>

#include "services/font.hpp"

namespace tavek {

void TextConsole::reset() {
  m_colour = 15;
  home();
}

bool TextConsole::move_cursor(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return false;
  m_row = row;
  m_column = column;
  return true;
}

void TextConsole::print_text(std::string_view text, LineEnd end) {
  const int columns_left = kTextColumns - m_column + 1;
  // At column 30, 11 columns are left, so a 12-character item moves down first; at column 41 none
  // are left and any nonempty item does.
  if (static_cast<int>(text.size()) > columns_left && m_column != 1) new_line();
  for (char ch : text) put_char(static_cast<std::uint8_t>(ch));
  switch (end) {
    case LineEnd::Break:
      new_line();
      break;
    case LineEnd::None:
      break;
    case LineEnd::NextZone:
      if (m_column < 1 + kPrintZoneWidth) {
        m_column = 1 + kPrintZoneWidth;
      } else {
        new_line();  // no further whole zone fits on the row
      }
      break;
  }
}

void TextConsole::new_line() {
  m_column = 1;
  if (m_row == kScrollRows) {
    scroll();
  } else if (m_row < kScrollRows) {
    ++m_row;
  }
  // A line break on row 25, below the scrolling window, stays on row 25.
}

void TextConsole::put_char(std::uint8_t ch) {
  if (m_column > kTextColumns) new_line();
  draw_cell(m_row, m_column, ch);
  ++m_column;
}

void TextConsole::draw_cell(int row, int column, std::uint8_t ch) {
  // A character in the background's colour shows nothing.
  std::uint8_t& cell = m_text.cells[row - 1][column - 1];
  const std::uint8_t shown = m_colour == 0 ? ' ' : ch;
  // The pixels below are redrawn even when the cell is unchanged, since the same character may
  // come in another colour.
  if (cell != shown) {
    cell = shown;
    ++m_text.version;
  }
  const Glyph& glyph = kFont[ch];
  const int left = (column - 1) * kCellSize;
  const int top = (row - 1) * kCellSize;
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      const bool ink = (glyph[y] & (0x80 >> x)) != 0;
      m_fb.plot(left + x, top + y, ink ? m_colour : 0);
    }
  }
}

void TextConsole::scroll() {
  constexpr int kRowBytes = kScreenWidth * kCellSize;
  std::uint8_t* memory = m_fb.memory().data();
  // Rows 2 to 24 move up over themselves, so the overlapping copy needs memmove; row 25 is left
  // alone.
  std::memmove(memory, memory + kRowBytes, static_cast<std::size_t>(kRowBytes) * (kScrollRows - 1));
  std::memset(memory + kRowBytes * (kScrollRows - 1), 0, kRowBytes);
  m_fb.touch();
  auto& cells = m_text.cells;
  std::copy(cells.begin() + 1, cells.begin() + kScrollRows, cells.begin());
  cells[kScrollRows - 1].fill(' ');
  ++m_text.version;
}

void TextConsole::forget_all() {
  for (auto& row : m_text.cells) row.fill(' ');
  m_text.pointed_row = 0;
  ++m_text.version;
}

void TextConsole::forget_box(int x1, int y1, int x2, int y2) {
  // Division rounds toward zero, so -5 / 8 gives 0: without this test a box wholly above or left
  // of the screen would blank cells at its edge.
  if (std::max(y1, y2) < 0 || std::max(x1, x2) < 0) return;
  const int first_row = std::max(0, std::min(y1, y2) / kCellSize);
  const int last_row = std::min(kTextRows - 1, std::max(y1, y2) / kCellSize);
  const int first_column = std::max(0, std::min(x1, x2) / kCellSize);
  const int last_column = std::min(kTextColumns - 1, std::max(x1, x2) / kCellSize);
  // Only a box that hides text changes it: the game fills boxes over
  // pictures far more often than over words.
  bool changed = false;
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      std::uint8_t& cell = m_text.cells[row][column];
      changed = changed || cell != ' ';
      cell = ' ';
    }
  }
  if (changed) ++m_text.version;
}

void TextConsole::point_at_row(int row) {
  if (m_text.pointed_row == row) return;
  m_text.pointed_row = row;
  ++m_text.version;
}

}  // namespace tavek
