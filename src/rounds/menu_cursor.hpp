#pragma once
#include "game/game.hpp"

namespace tavek {

// Draws the menu cursor, an arrow pointing right of 11 x 11 pixels, in the
// corner of a cleared screen and grabs it into MenuCursor. The drawing stays
// there until the next screen clears it.
void make_menu_cursor(Game& game);

// Moves MenuCursor between items first to last, 16 pixels apart, until Enter
// or the blank chooses. The caller has printed the items, set MenuChoice to
// first and drawn the cursor with XOR at (x, y); y follows the cursor. Esc
// ends the program.
void choose_item(Game& game, int first, int last, int x, int& y);

}  // namespace tavek
