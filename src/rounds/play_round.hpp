#pragma once
#include "game/game.hpp"
#include "rounds/round_outcome.hpp"

namespace tavek {

// One letter-guessing round on RoundPhrase, on the given rows. Afterwards
// RoundStatus is round_status::kDecided (RoundResult kRoundWon or kRoundLost,
// its box closed with a key), kNothingToGuess when the phrase had nothing
// hidden, or kLeftWithEsc.
void play_round(Game& game, const RoundRows& rows);

// The same round against the clock: the whole seconds it takes are counted
// in SecondsUsed and shown on rows.time.
void play_timed_round(Game& game, const RoundRows& rows);

}  // namespace tavek
