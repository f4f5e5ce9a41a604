/*
 * Turns the pixels of a framebuffer back into text, colours and boxes that a test can compare.
 * Text is read cell by cell: the pixels of a cell become a bit pattern, which is looked up in the
 * font the program itself uses. Rows and columns of text count from 1, pixels from 0, and colour 0
 * is the background throughout. The functions only read the framebuffer and keep nothing between
 * calls.
 */
#include "support/screen_reader.hpp"

#include <sstream>

#include "services/font.hpp"
#include "services/text_console.hpp"

namespace tavek::testing {
namespace {

char read_cell(const Framebuffer& fb, int row, int column) {
  const int left = (column - 1) * kCellSize;
  const int top = (row - 1) * kCellSize;
  int ink = 0;
  Glyph shape{};
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      const int colour = fb.at(left + x, top + y);
      if (colour == 0) continue;
      // A glyph has one ink colour, so a second one means that something else was drawn here.
      if (ink != 0 && colour != ink) return '?';
      ink = colour;
      // The leftmost pixel is the highest bit: x = 0 sets 0x80, x = 7 sets 0x01.
      shape[y] = static_cast<std::uint8_t>(shape[y] | (0x80 >> x));
    }
  }
  if (ink == 0) return ' ';
  // Printable ASCII first, so that look-alikes elsewhere never win.
  for (int ch = 33; ch < 127; ++ch) {
    if (kFont[ch] == shape) return static_cast<char>(ch);
  }
  for (int ch = 1; ch < 256; ++ch) {
    if (kFont[ch] == shape) return static_cast<char>(ch);
  }
  return '?';
}

}  // namespace

std::string cell_text(const Framebuffer& fb, int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += read_cell(fb, row, column + i);
  return text;
}

std::string row_text(const Framebuffer& fb, int row) {
  std::string text = cell_text(fb, row, 1, kTextColumns);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int cell_colour(const Framebuffer& fb, int row, int column) {
  int ink = 0;
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      const int colour = fb.at((column - 1) * kCellSize + x, (row - 1) * kCellSize + y);
      if (colour == 0) continue;
      if (ink != 0 && colour != ink) return -1;
      ink = colour;
    }
  }
  return ink;
}

::testing::AssertionResult region_matches(const Framebuffer& fb, int x, int y,
                                          const std::vector<std::string>& picture,
                                          const std::vector<LegendEntry>& legend) {
  // '.' comes before the legend and the legend before the digits, so a legend may give 'A' another
  // colour than 10. A key that nothing maps yields -1, which is no colour.
  auto colour_of = [&](char key) {
    if (key == '.') return 0;
    for (const LegendEntry& entry : legend) {
      if (entry.key == key) return entry.colour;
    }
    if (key >= '0' && key <= '9') return key - '0';
    if (key >= 'A' && key <= 'F') return key - 'A' + 10;
    return -1;
  };
  std::ostringstream differences;
  int count = 0;
  for (int row = 0; row < static_cast<int>(picture.size()); ++row) {
    for (int col = 0; col < static_cast<int>(picture[row].size()); ++col) {
      const int want = colour_of(picture[row][col]);
      const int have = fb.at(x + col, y + row);
      // The count goes up for each differing pixel, but only the first 12 are described, to keep
      // the message short.
      if (want != have && ++count <= 12) {
        differences << " (" << x + col << "," << y + row << ") is " << have << ", want " << want
                    << ";";
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " pixels differ:" << differences.str();
}

Bounds colour_bounds(const Framebuffer& fb, int colour) {
  Bounds b;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (fb.at(x, y) != colour) continue;
      // The first hit sets all four edges. Later ones never change y1, because the scan runs from
      // top to bottom.
      if (b.x1 < 0) {
        b = {x, y, x, y};
      } else {
        b.x1 = std::min(b.x1, x);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
      }
    }
  }
  return b;
}

int count_colour(const Framebuffer& fb, int colour) {
  int count = 0;
  for (std::uint8_t pixel : fb.pixels()) count += pixel == colour;
  return count;
}

}  // namespace tavek::testing
