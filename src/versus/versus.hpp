#pragma once
#include "game/game.hpp"

namespace tavek {

// One player types a phrase, the other guesses, turn by turn, until "Back To
// MM". Esc in a round only ends that turn.
void run_two_player_play(Game& game);
// One to eight matches, counted, then the winner is named. Esc in a round
// ends the mode at once.
void run_round_robin(Game& game);
// A race of two timed matches, one phrase typed by each player. Esc in a
// round ends the mode at once.
void run_two_player_time_attack(Game& game);

}  // namespace tavek
