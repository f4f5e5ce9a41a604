#include "rounds/character_classes.hpp"
#include "rounds/judge_letter.hpp"
#include "rounds/play_round.hpp"

namespace tavek {
namespace {

void print_time_used(Game& game, int time_row) {
  Device& d = game.device;
  d.set_text_colour(44);
  d.move_text_cursor(time_row, 1);
  d.print_text("Time Used = ", LineEnd::None);
  d.print_number(game.SecondsUsed);
}

// Seconds since the mark. The clock falls back to 0 at midnight; a reading
// below the mark is taken as the next day's, so a round played across
// midnight goes on counting.
double seconds_since(float mark, float now) {
  double elapsed = static_cast<double>(now) - mark;
  if (elapsed < 0) elapsed += kSecondsPerDay;
  return elapsed;
}

// Counts a second once one has passed since the mark. The next second is
// measured from a fresh reading, so time spent judging a key between two
// looks at the clock is not made up.
void count_seconds(Game& game, int time_row, float& mark) {
  if (seconds_since(mark, game.device.clock_seconds()) < 1.0) return;
  ++game.SecondsUsed;
  print_time_used(game, time_row);
  mark = game.device.clock_seconds();
}

}  // namespace

// The timed round polls the keyboard so that the clock runs while the player
// thinks. poll_key hands over a cursor or function key whole, as two
// characters, so those keys are never taken for letters here.
void play_timed_round(Game& game, int phrase_row, int tries_row, int pressed_row, int time_row) {
  const RoundRows rows{phrase_row, tries_row, pressed_row};
  game.SecondsUsed = 0;
  if (!set_up_round(game, rows)) return;
  print_time_used(game, time_row);
  reveal_shown_characters(game, rows);
  float mark = game.device.clock_seconds();
  for (;;) {
    count_seconds(game, time_row, mark);
    const Key key = game.device.poll_key();
    if (key.empty()) continue;
    if (key[0] == kEsc) {
      game.RoundStatus = 3;
      return;
    }
    if (!is_one_of(key, kLetterKeys)) continue;
    if (judge_letter(game, key, rows)) return;
  }
}

}  // namespace tavek
