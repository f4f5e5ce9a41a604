#pragma once
#include "game/game.hpp"

namespace tavek {

// The whole title screen on a cleared screen: the game's name in two words,
// their underlines, the menu frame, the figure frame and the figure.
void draw_title_screen(Game& game);

// The seven main items inside the menu frame.
void draw_main_items(Game& game);

}  // namespace tavek
