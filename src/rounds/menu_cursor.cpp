#include "rounds/menu_cursor.hpp"

#include "services/errors.hpp"
#include "services/keys.hpp"

namespace tavek {
namespace {

constexpr int kItemSpacing = 16;
// The cursor's middle, from its top: the text row there is the item's.
constexpr int kCursorMiddle = 5;

// Tells the text console which row the cursor at `y` points at, so that a
// back-end that speaks the screen's words can say the item.
void point_at_item(Game& game, int y) {
  game.device.text().point_at_row((y + kCursorMiddle) / kCellSize + 1);
}

// Moves the cursor one item by `step` (-1 up, +1 down) unless it is at that
// end already. The key beeps either way.
void move_cursor(Game& game, int step, int first, int last, int x, int& y) {
  if (game.sound_on()) game.device.beep(400, 1);
  game.MenuChoice += step;
  if (game.MenuChoice < first || game.MenuChoice > last) {
    game.MenuChoice -= step;
    return;
  }
  game.device.put_sprite(x, y, game.MenuCursor, PixelAction::Xor);
  y += step * kItemSpacing;
  game.device.put_sprite(x, y, game.MenuCursor, PixelAction::Xor);
  point_at_item(game, y);
}

}  // namespace

void make_menu_cursor(Game& game) {
  Device& d = game.device;
  d.draw_line(10, 10, 20, 10, 9);
  d.draw_line(20, 10, 15, 5, 9);
  d.draw_line(20, 10, 15, 15, 9);
  d.grab_sprite(10, 5, 20, 15, game.MenuCursor);
}

// The digits 8 and 2 are the keypad's arrows with Num Lock on.
void choose_item(Game& game, int first, int last, int x, int& y) {
  point_at_item(game, y);
  for (;;) {
    const Key key = game.device.poll_key();
    if (key == "8" || key == kCursorUp) {
      move_cursor(game, -1, first, last, x, y);
    } else if (key == "2" || key == kCursorDown) {
      move_cursor(game, +1, first, last, x, y);
    } else if (key == std::string(1, kEnter) || key == " ") {
      game.device.put_sprite(x, y, game.MenuCursor, PixelAction::Xor);
      game.device.text().point_at_row(0);
      return;
    } else if (key == std::string(1, kEsc)) {
      throw ProgramEnd{0};
    }
  }
}

}  // namespace tavek
