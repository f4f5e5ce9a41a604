/*
 * Draws the mode menu's box, title and items over a picture, then leaves the choosing to
 * choose_item.
 */
#include "rounds/mode_menu.hpp"

#include "rounds/menu_cursor.hpp"

namespace tavek {
namespace {

constexpr int kCursorX = 98;
constexpr int kPlayCursorY = 85;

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
  // y starts beside "Play" on row 12; one 16-pixel step down gives 101, beside "Back To MM" two
  // 8-pixel rows lower.
  int y = kPlayCursorY;
  d.put_sprite(kCursorX, y, game.MenuCursor, PixelAction::Xor);
  choose_item(game, 1, 2, kCursorX, y);
}

}  // namespace tavek
