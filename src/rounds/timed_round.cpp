#include "rounds/play_round.hpp"
#include "rounds/round_steps.hpp"
#include "services/clock_watch.hpp"

namespace tavek {
namespace {

void print_time_used(Game& game, int time_row) {
  Device& d = game.device;
  d.set_text_colour(44);
  d.move_text_cursor(time_row, 1);
  d.print_text("Time Used = ", LineEnd::None);
  d.print_number(game.SecondsUsed);
}

// Counts a second once one has passed on the watch. The next second is
// measured from a fresh reading, so time spent judging a key between two
// looks at the clock is not made up.
void count_seconds(Game& game, int time_row, ClockWatch& watch) {
  if (watch.elapsed(game.device.clock_seconds()) < 1.0) return;
  ++game.SecondsUsed;
  print_time_used(game, time_row);
  watch = ClockWatch(game.device.clock_seconds());
}

}  // namespace

// The timed round polls the keyboard so that the clock runs while the player
// thinks. poll_key hands over a cursor or function key whole, as two
// characters, so those keys are never taken for letters here.
void play_timed_round(Game& game, const RoundRows& rows) {
  game.SecondsUsed = 0;
  if (!set_up_round(game, rows)) return;
  print_time_used(game, rows.time);
  reveal_shown_characters(game, rows);
  ClockWatch watch(game.device.clock_seconds());
  const AwaitedInput letters(game.device, Awaited::kLetter);
  for (;;) {
    count_seconds(game, rows.time, watch);
    const Key key = game.device.poll_key();
    if (!key.empty() && take_round_key(game, key, rows)) return;
  }
}

}  // namespace tavek
