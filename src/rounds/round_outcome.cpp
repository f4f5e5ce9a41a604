/*
 * Tells a won round from a lost, left or empty one.
 */
#include "rounds/round_outcome.hpp"

#include "rounds/character_classes.hpp"

namespace tavek {

bool round_won(const Game& game) {
  return game.RoundStatus == round_status::kDecided && upper_case(game.RoundResult) == "WIN";
}

}  // namespace tavek
