#pragma once
#include "game/game.hpp"

namespace tavek {

// The nine-level story campaign at `StoryDifficulty`.
void run_story(Game& game);

}  // namespace tavek
