#pragma once
#include "game/game.hpp"

namespace tavek {

// Names the round robin's winner in the prompt band, or calls a tie, and
// waits for a key. WinTally entry 1 is player 2's score, entry 2 player 1's.
void show_round_robin_result(Game& game);

}  // namespace tavek
