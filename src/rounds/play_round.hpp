#pragma once
#include "game/game.hpp"

namespace tavek {

// One letter-guessing round on RoundPhrase. Afterwards RoundStatus is 0 for
// a decided round (RoundResult "Win" or "Lose", its box closed with a key),
// 2 when the phrase had nothing hidden, 3 when the player left with Esc.
void play_round(Game& game, int phrase_row, int tries_row, int pressed_row);

// The same round against the clock: the whole seconds it takes are counted
// in SecondsUsed and shown on time_row.
void play_timed_round(Game& game, int phrase_row, int tries_row, int pressed_row, int time_row);

}  // namespace tavek
