#pragma once
#include "game/game.hpp"

namespace tavek {

// Hands the turn to the other player: 1 becomes 2, and anything else 1.
inline void pass_turn(Game& game) {
  int& player = game.Versus.CurrentPlayer;
  player = player == 1 ? 2 : 1;
}

}  // namespace tavek
