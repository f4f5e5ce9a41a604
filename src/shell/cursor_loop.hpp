#pragma once
#include "game/game.hpp"

namespace tavek {

// The menu cursor of one list: where MenuCursor stands and which items it may
// reach. Item n of every list sits at CursorY = 70 + 16 (n - 1), beside text
// row 10 + 2 (n - 1).
struct CursorPlace {
  int CursorX = 30;
  int CursorY = 70;
  int FirstItem = 1;
  int LastItem = 1;
};

// Starts a list: MenuChoice on its first item and the cursor shown beside it.
CursorPlace start_cursor_loop(Game& game, int first_item, int last_item);

// Moves the cursor until an item is selected, then erases the cursor and
// returns with the item in MenuChoice. Esc ends the program at once. The keys
// are those of every list of the game (see choose_item).
void run_cursor_loop(Game& game, CursorPlace& place);

// Shows the cursor, or erases it where it is shown: it is drawn with XOR.
void toggle_menu_cursor(Game& game, const CursorPlace& place);

// A whole list: start_cursor_loop, then run_cursor_loop.
void choose_menu_item(Game& game, int first_item, int last_item);

}  // namespace tavek
