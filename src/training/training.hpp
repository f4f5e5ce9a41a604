#pragma once
#include "game/game.hpp"

namespace tavek {

// Untimed rounds on random phrases, one after another.
void run_training(Game& game);
// Rounds against the clock; a won round is offered to the table of best times.
void run_timed_training(Game& game);
// The table of the fifteen best times, until a key is pressed.
void show_scores(Game& game);

}  // namespace tavek
