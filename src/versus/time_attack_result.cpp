#include "versus/time_attack_result.hpp"

#include "versus/prompt_band.hpp"

namespace tavek {
namespace {

constexpr int kResultColour = 12;
constexpr int kWinnerRow = 10;
constexpr int kWinnerColumn = 13;
constexpr int kTimeRow = 11;
constexpr int kTimeColumn = 10;
// Player 1's time, when player 1 solved more phrases, has always stood
// further left than every other winner's time.
constexpr int kPlayer1TallyTimeColumn = 6;
constexpr int kTieRow = 11;
constexpr int kTieColumn = 13;

// Who won the race (0 for a tie) and where the time line starts.
struct RaceOutcome {
  int winner = 0;
  int time_column = kTimeColumn;
};

RaceOutcome judge_race(const VersusState& v) {
  const auto& tally = v.WinTally;
  const auto& time = v.PlayerTime;
  if (tally[1] > tally[2]) return {1, kPlayer1TallyTimeColumn};
  if (tally[2] > tally[1]) return {2, kTimeColumn};
  // Equal tallies: nobody solved a phrase, or both did and the clock decides.
  if (tally[1] == 0 || time[1] == time[2]) return {};
  return {time[1] > time[2] ? 2 : 1, kTimeColumn};
}

void print_time_line(Device& d, float seconds, int column) {
  d.move_text_cursor(kTimeRow, column);
  d.print_text("Time of: ", LineEnd::None);
  d.print_number(seconds, LineEnd::None);
  d.print_text(" Seconds");
}

}  // namespace

void show_time_attack_result(Game& game) {
  Device& d = game.device;
  d.set_text_colour(kResultColour);
  draw_prompt_band(d);
  const RaceOutcome outcome = judge_race(game.Versus);
  if (outcome.winner == 0) {
    d.print_at(kTieRow, kTieColumn, "It's a tie!");
  } else {
    d.print_at(kWinnerRow, kWinnerColumn,
               outcome.winner == 1 ? "Player 1 You Win!" : "Player 2 You Win!");
    print_time_line(d, game.Versus.PlayerTime[outcome.winner], outcome.time_column);
  }
  d.poll_any_key();
}

}  // namespace tavek
