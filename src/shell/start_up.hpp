#pragma once
#include "game/game.hpp"

namespace tavek {

// The game's entry point: the screen mode, the intro pictures, the menu
// cursor, the phrase and score files, then the title screen and main menu.
// It never returns; the program ends by an exception (see services/errors.hpp).
[[noreturn]] void start_up(Game& game);

}  // namespace tavek
