#pragma once
#include "game/game.hpp"

namespace tavek {

// The small box that says "You " and RoundResult, with its sound; returns
// when the player has pressed a key, which is thrown away.
void show_round_result(Game& game);

}  // namespace tavek
