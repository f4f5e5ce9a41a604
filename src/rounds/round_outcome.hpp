#pragma once
#include "game/game.hpp"

namespace tavek {

// What RoundStatus says after a round.
namespace round_status {
inline constexpr int kDecided = 0;         // won or lost: RoundResult says which
inline constexpr int kNothingToGuess = 2;  // the phrase had nothing hidden
inline constexpr int kLeftWithEsc = 3;
}  // namespace round_status

// What RoundResult holds after a decided round, as the result box shows it.
inline constexpr const char* kRoundWon = "Win";
inline constexpr const char* kRoundLost = "Lose";

// Whether the last round was decided and won. Callers compare RoundResult
// after upper-casing it, as the game always has; RoundResult keeps an earlier
// round's word after a round that was left or had nothing to guess, so the
// status is looked at first.
bool round_won(const Game& game);

// The text rows on which a round shows its phrase, its tries and its pressed
// letters (the label, and the letters on the row below it); a timed round
// also shows its seconds on `time`.
struct RoundRows {
  int phrase;
  int tries;
  int pressed;
  int time = 0;
};

// The rows of every round over a full-screen background: training and the
// two-player modes.
inline constexpr RoundRows kTrainingRows{1, 17, 18};
// The story's rounds stand below the level picture's sky and above its text.
inline constexpr RoundRows kStoryRows{23, 1, 2};
// Time training and the time attack: the seconds go on row 2.
inline constexpr RoundRows kTimedRows{1, 17, 18, 2};

}  // namespace tavek
