#include "rounds/play_round.hpp"

#include "rounds/round_steps.hpp"

namespace tavek {

// The round blocks on wait_key, which hands over one character at a time: a
// cursor key arrives as a NUL, which is ignored, and then its scan code, which
// may well be a letter ("H" for Up) and is judged like one.
void play_round(Game& game, const RoundRows& rows) {
  if (!set_up_round(game, rows)) return;
  reveal_shown_characters(game, rows);
  const AwaitedInput letters(game.device, Awaited::kLetter);
  while (!take_round_key(game, game.device.wait_key(), rows)) {
  }
}

}  // namespace tavek
