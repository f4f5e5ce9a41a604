#include "versus/versus.hpp"

namespace tavek {

// The two-player modes are not in the game yet: choosing one ends at once,
// and the main menu redraws itself as it does after any mode.
void run_two_player_play(Game&) {}
void run_round_robin(Game&) {}
void run_two_player_time_attack(Game&) {}

}  // namespace tavek
