/*
 * Turns the two win tallies into one verdict line, printed after the band's fill has blacked out
 * that row.
 */
#include "versus/round_robin_result.hpp"

#include "versus/prompt_band.hpp"

namespace tavek {
namespace {

constexpr int kResultColour = 15;
constexpr int kResultRow = 11;
constexpr int kWinnerColumn = 13;
constexpr int kTieColumn = 15;

}  // namespace

void show_round_robin_result(Game& game) {
  Device& d = game.device;
  const auto& tally = game.Versus.WinTally;
  d.set_text_colour(kResultColour);
  draw_prompt_band(d);
  // play_matches credits the typist, so entry 1 counts player 2's solved phrases: 3 against 1 is
  // player 2's win.
  if (tally[1] > tally[2]) {
    d.print_at(kResultRow, kWinnerColumn, "Player 2 You Win!");
  } else if (tally[2] > tally[1]) {
    d.print_at(kResultRow, kWinnerColumn, "Player 1 You Win!");
  } else {
    // Also reached at 0 to 0.
    d.print_at(kResultRow, kTieColumn, "It's a tie!");
  }
  d.poll_any_key();
}

}  // namespace tavek
