#pragma once
#include "game/game.hpp"

namespace tavek {

// Untimed rounds on random phrases, one after another.
void run_training(Game& game);
// Rounds against the clock; a won round is offered to the table of best times.
void run_timed_training(Game& game);
// The table of the fifteen best times, until a key is pressed.
void show_scores(Game& game);
// Ranks SecondsUsed into the table: a new record takes the player's initials
// in place and the score file is rewritten at once.
void record_time(Game& game);

}  // namespace tavek
