#pragma once
#include "game/game.hpp"

namespace tavek {

// Plays level scene `number` on the level picture and returns when it ends.
// Scenes 1 and 2 open a level: the hero stands on the picture with an
// envelope at his feet, and the envelope then jumps into his hand. Scenes 3
// to 11 are the disasters of levels 1 to 9. Any other number does nothing.
void play_level_scene(Game& game, int number);

}  // namespace tavek
