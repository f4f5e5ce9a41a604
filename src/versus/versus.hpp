#pragma once
#include "game/game.hpp"

namespace tavek {

// One player types a phrase, the other guesses, turn by turn.
void run_two_player_play(Game& game);
// One to eight matches, counted.
void run_round_robin(Game& game);
// The two players race each other against the clock.
void run_two_player_time_attack(Game& game);

}  // namespace tavek
