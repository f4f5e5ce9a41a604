#include "rounds/play_round.hpp"

#include "rounds/character_classes.hpp"
#include "rounds/judge_letter.hpp"

namespace tavek {

// The round blocks on wait_key, which hands over one character at a time: a
// cursor key arrives as a NUL, which is ignored, and then its scan code, which
// may well be a letter ("H" for Up) and is judged like one.
void play_round(Game& game, int phrase_row, int tries_row, int pressed_row) {
  const RoundRows rows{phrase_row, tries_row, pressed_row};
  if (!set_up_round(game, rows)) return;
  reveal_shown_characters(game, rows);
  for (;;) {
    const Key key = game.device.wait_key();
    if (key[0] == kEsc) {
      game.RoundStatus = 3;
      return;
    }
    if (!is_one_of(key, kLetterKeys)) continue;
    if (judge_letter(game, key, rows)) return;
  }
}

}  // namespace tavek
