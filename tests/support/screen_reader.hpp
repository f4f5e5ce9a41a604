#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/framebuffer.hpp"

namespace tavek::testing {

// Reads text back from the screen by matching each 8 x 8 cell against the
// font. A blank cell reads as a blank; a cell that is no glyph reads as '?'.

// The characters of a row, with trailing blanks removed.
std::string row_text(const Framebuffer& fb, int row);

// `count` cells from (row, column), untrimmed.
std::string cell_text(const Framebuffer& fb, int row, int column, int count);

// The ink colour of a cell: its one non-zero colour, 0 for a blank cell, -1
// when the cell holds more than one.
int cell_colour(const Framebuffer& fb, int row, int column);

// Compares the screen from (x, y) with a small picture given as rows of
// characters, one per pixel: '.' for colour 0, otherwise the key of `legend`
// (a character, a colour) that maps it, or a hexadecimal digit 0-F.
struct LegendEntry {
  char key;
  int colour;
};
::testing::AssertionResult region_matches(const Framebuffer& fb, int x, int y,
                                          const std::vector<std::string>& picture,
                                          const std::vector<LegendEntry>& legend = {});

// The smallest box holding every pixel of `colour`: {x1, y1, x2, y2}, or all
// -1 when there is none.
struct Bounds {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  int width() const { return x1 < 0 ? 0 : x2 - x1 + 1; }
  int height() const { return y1 < 0 ? 0 : y2 - y1 + 1; }
};
Bounds colour_bounds(const Framebuffer& fb, int colour);

// How many pixels hold `colour`.
int count_colour(const Framebuffer& fb, int colour);

}  // namespace tavek::testing
