#pragma once
#include "game/game.hpp"

namespace tavek {

// The page that names who made the game, until a key is pressed. The key is
// taken, so it does not reach the main menu.
void show_credits(Game& game);

}  // namespace tavek
