#pragma once
#include "game/game.hpp"

namespace tavek {

// Names the winner of the race in the prompt band with the winner's time,
// or calls a tie, and waits for a key. More solved phrases win; with one
// each, the smaller time wins.
void show_time_attack_result(Game& game);

}  // namespace tavek
