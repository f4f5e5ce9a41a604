#pragma once
#include "services/device.hpp"

namespace tavek {

// A line of text written in its colour at its row and column: a menu item, a
// line of the credits or of a help page.
struct PlacedText {
  const char* text;
  int row, column, colour;
};

inline void print_placed(Device& d, const PlacedText& line) {
  d.set_text_colour(line.colour);
  d.print_at(line.row, line.column, line.text);
}

}  // namespace tavek
