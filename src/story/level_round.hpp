#pragma once
#include "game/game.hpp"

namespace tavek {

// One guessing round on the level's phrase: in Easy the next of the Easy
// phrases, one a level in order; in Normal and Hard one drawn from that
// difficulty's pool (the pools' lines are in game/phrase_lines.hpp).
void play_level_round(Game& game);

// What follows the round: a won round (or one with nothing to guess) lets the
// campaign go on; a lost one is played again on the reloaded level picture
// while the difficulty allows it, and otherwise ends the campaign with the
// level's disaster and the game-over picture. Esc in a round ends the
// campaign at once. A campaign that ends sets Campaign.Ended.
void settle_level_result(Game& game);

}  // namespace tavek
