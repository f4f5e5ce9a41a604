#pragma once
#include "game/game.hpp"

namespace tavek {

// Draws one stage of the round picture in the box (200, 50)-(290, 155) over
// whatever is on the screen: 7 the empty frame with base, post, beam and
// rope; 5 down to 0 the parts of the figure, one for each try lost. Any other
// stage draws nothing.
void draw_gallows_stage(Game& game, int stage);

// The gallows' base, a rhombus of two triangles around x = 240, y 130 to 150,
// filled in colour 6 and outlined in colour 42. The help pages stand their
// gallows on it too.
void draw_gallows_base(Device& d);

}  // namespace tavek
