#pragma once
#include "game/game.hpp"

namespace tavek {

// Story picture 8: draws the rocket on its pad and lets it climb, one row a
// frame, until its block's top row is y 92, where it stays. The pad's block is
// left black.
void take_off_rocket(Game& game);

}  // namespace tavek
