#pragma once
#include "game/game.hpp"

namespace tavek {

// The title screen and the main menu: the program's main loop. Every mode is
// called from here and returns here; the program ends through "EXIT", Esc in
// a menu list, or a fatal error.
[[noreturn]] void run_main_menu(Game& game);

}  // namespace tavek
