#pragma once
#include "game/game.hpp"

namespace tavek {

// One line of a menu list, written in its colour at its row and column.
struct MenuItem {
  const char* text;
  int row, column, colour;
};

inline void print_menu_item(Device& d, const MenuItem& item) {
  d.set_text_colour(item.colour);
  d.print_at(item.row, item.column, item.text);
}

}  // namespace tavek
