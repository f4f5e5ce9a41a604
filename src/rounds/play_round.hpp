#pragma once
#include "game/game.hpp"

namespace tavek {

// The text rows on which a round shows its phrase, its tries and its pressed
// letters (the label, and the letters on the row below it).
struct RoundRows {
  int phrase = 1;
  int tries = 17;
  int pressed = 18;
};

// One letter-guessing round on RoundPhrase. Afterwards RoundStatus is 0 for
// a decided round (RoundResult "Win" or "Lose", its box closed with a key),
// 2 when the phrase had nothing hidden, 3 when the player left with Esc.
void play_round(Game& game, int phrase_row, int tries_row, int pressed_row);

// The same round against the clock: the whole seconds it takes are counted
// in SecondsUsed and shown on time_row.
void play_timed_round(Game& game, int phrase_row, int tries_row, int pressed_row, int time_row);

}  // namespace tavek
