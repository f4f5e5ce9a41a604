/*
 * Shows a decided round's result and holds it until a key.
 */
#include "rounds/round_result.hpp"

namespace tavek {

void open_result_box(Device& d) {
  d.draw_box(100, 70, 200, 100, 2);
  d.fill_box(101, 71, 199, 99, 0);
  d.set_text_colour(15);
  d.move_text_cursor(11, 16);
}

void show_round_result(Game& game) {
  Device& d = game.device;
  open_result_box(d);
  if (game.sound_on()) d.beep(600, 4);
  d.print_text("You ", LineEnd::None);
  d.print_text(game.RoundResult);
  // poll_any_key takes a cursor key whole, leaving no scan code behind.
  d.poll_any_key();
}

}  // namespace tavek
