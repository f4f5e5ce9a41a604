/*
 * Runs a menu list in two steps, so that a caller can resume the second without restarting the
 * list. start_cursor_loop must come first, since it sets MenuChoice and draws the cursor that
 * run_cursor_loop moves.
 */
#include "shell/cursor_loop.hpp"

#include "rounds/menu_cursor.hpp"

namespace tavek {

CursorPlace start_cursor_loop(Game& game, int first_item, int last_item) {
  CursorPlace place;
  place.FirstItem = first_item;
  place.LastItem = last_item;
  place.CursorY = 70 + 16 * (first_item - 1);
  game.MenuChoice = first_item;
  // XOR drawing makes a second call here erase the cursor again.
  toggle_menu_cursor(game, place);
  return place;
}

void run_cursor_loop(Game& game, CursorPlace& place) {
  choose_item(game, place.FirstItem, place.LastItem, place.CursorX, place.CursorY);
}

void toggle_menu_cursor(Game& game, const CursorPlace& place) {
  game.device.put_sprite(place.CursorX, place.CursorY, game.MenuCursor, PixelAction::Xor);
}

void choose_menu_item(Game& game, int first_item, int last_item) {
  CursorPlace place = start_cursor_loop(game, first_item, last_item);
  run_cursor_loop(game, place);
}

}  // namespace tavek
