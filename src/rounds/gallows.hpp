#pragma once
#include "game/game.hpp"

namespace tavek {

// Draws one stage of the round picture in the box (200, 50)-(290, 155) over
// whatever is on the screen: 7 the empty frame with base, post, beam and
// rope; 5 down to 0 the parts of the figure, one for each try lost. Any other
// stage draws nothing.
void draw_gallows_stage(Game& game, int stage);

}  // namespace tavek
