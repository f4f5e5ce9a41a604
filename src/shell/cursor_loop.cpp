#include "shell/cursor_loop.hpp"

#include "services/errors.hpp"

namespace tavek {
namespace {

constexpr int kItemPitch = 16;
constexpr double kCursorBeepHz = 400;
constexpr double kCursorBeepTicks = 1;

// Moves the cursor one item up (-1) or down (+1). The beep comes before the
// limit test, so a key at the end of the list still beeps.
void step_cursor(Game& game, CursorPlace& place, int step) {
  if (game.sound_on()) game.device.beep(kCursorBeepHz, kCursorBeepTicks);
  game.MenuChoice += step;
  if (game.MenuChoice < place.FirstItem || game.MenuChoice > place.LastItem) {
    game.MenuChoice -= step;
    return;
  }
  toggle_menu_cursor(game, place);
  place.CursorY += step * kItemPitch;
  toggle_menu_cursor(game, place);
}

}  // namespace

MenuKey classify_menu_key(const Key& key) {
  const Key up_arrow = {'\0', static_cast<char>(scan::kUp)};
  const Key down_arrow = {'\0', static_cast<char>(scan::kDown)};
  if (key == "8" || key == up_arrow) return MenuKey::Up;
  if (key == "2" || key == down_arrow) return MenuKey::Down;
  if (key == Key(1, kEnter) || key == " ") return MenuKey::Select;
  if (key == Key(1, kEsc)) return MenuKey::Quit;
  return MenuKey::None;
}

CursorPlace start_cursor_loop(Game& game, int first_item, int last_item) {
  CursorPlace place;
  place.FirstItem = first_item;
  place.LastItem = last_item;
  place.CursorY = 70 + kItemPitch * (first_item - 1);
  game.MenuChoice = first_item;
  toggle_menu_cursor(game, place);
  return place;
}

void run_cursor_loop(Game& game, CursorPlace& place) {
  for (;;) {
    switch (classify_menu_key(game.device.poll_key())) {
      case MenuKey::Up:
        step_cursor(game, place, -1);
        break;
      case MenuKey::Down:
        step_cursor(game, place, +1);
        break;
      case MenuKey::Select:
        toggle_menu_cursor(game, place);
        return;
      case MenuKey::Quit:
        throw ProgramEnd{0};
      case MenuKey::None:
        break;
    }
  }
}

void toggle_menu_cursor(Game& game, const CursorPlace& place) {
  game.device.put_sprite(place.CursorX, place.CursorY, game.MenuCursor, PixelAction::Xor);
}

void choose_menu_item(Game& game, int first_item, int last_item) {
  CursorPlace place = start_cursor_loop(game, first_item, last_item);
  run_cursor_loop(game, place);
}

}  // namespace tavek
