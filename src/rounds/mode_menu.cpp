#include "rounds/mode_menu.hpp"

#include "services/errors.hpp"

namespace tavek {
namespace {

constexpr int kItemSpacing = 16;
constexpr int kCursorX = 98;
constexpr int kPlayCursorY = 85;

const Key kCursorUp = {'\0', static_cast<char>(scan::kUp)};
const Key kCursorDown = {'\0', static_cast<char>(scan::kDown)};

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
}

}  // namespace

void draw_mode_menu(Game& game, std::string_view title, int title_column) {
  Device& d = game.device;
  d.load_picture("Back.vkd");
  d.draw_box(80, 50, 220, 170, 1);
  d.fill_box(81, 51, 219, 169, 0);
  d.draw_line(90, 72, 205, 72, 1);
  d.set_text_colour(1);
  d.print_at(9, title_column, title);
  d.set_text_colour(11);
  d.print_at(12, 15, "Play");
  d.set_text_colour(15);
  d.print_at(14, 15, "Back To MM");
  game.MenuChoice = 1;
  int y = kPlayCursorY;
  d.put_sprite(kCursorX, y, game.MenuCursor, PixelAction::Xor);
  choose_item(game, 1, 2, kCursorX, y);
}

// The digits 8 and 2 are the keypad's arrows with Num Lock on.
void choose_item(Game& game, int first, int last, int x, int& y) {
  for (;;) {
    const Key key = game.device.poll_key();
    if (key == "8" || key == kCursorUp) {
      move_cursor(game, -1, first, last, x, y);
    } else if (key == "2" || key == kCursorDown) {
      move_cursor(game, +1, first, last, x, y);
    } else if (key == std::string(1, kEnter) || key == " ") {
      game.device.put_sprite(x, y, game.MenuCursor, PixelAction::Xor);
      return;
    } else if (key == std::string(1, kEsc)) {
      throw ProgramEnd{0};
    }
  }
}

}  // namespace tavek
