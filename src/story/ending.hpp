#pragma once
#include "game/game.hpp"

namespace tavek {

// After the last level is won: the hero on level 9's picture fires his beam
// at the Baron's doomsday machine, which goes up in a blast, and says so. A
// key pressed during the pause after his words cuts it short and does nothing
// else: the last story pages that follow wait for keys of their own.
void play_ending(Game& game);

}  // namespace tavek
