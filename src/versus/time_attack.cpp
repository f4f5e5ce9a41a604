#include "rounds/mode_menu.hpp"
#include "rounds/play_round.hpp"
#include "versus/time_attack_result.hpp"
#include "versus/turns.hpp"
#include "versus/typing_prompt.hpp"
#include "versus/versus.hpp"

namespace tavek {
namespace {

// Each player types one phrase and guesses the other's.
constexpr int kRaceMatches = 2;

// One match: CurrentPlayer types until the phrase has something to guess;
// the turn then passes to the guesser, who stays CurrentPlayer afterwards
// and so types the next match.
void play_match(Game& game) {
  game.device.clear_screen();
  show_typing_prompt(game);
  for (;;) {
    pass_turn(game);
    play_timed_round(game, kTimedRows);
    if (game.RoundStatus != round_status::kNothingToGuess) return;
    pass_turn(game);
    show_typing_prompt(game);
  }
}

// Plays the two matches, counting each guesser's win and its time. Returns
// false as soon as a guesser leaves with Esc.
bool play_race(Game& game) {
  VersusState& v = game.Versus;
  for (int match = 1; match <= kRaceMatches; ++match) {
    play_match(game);
    if (game.RoundStatus == round_status::kLeftWithEsc) return false;
    if (round_won(game)) {
      ++v.WinTally[v.CurrentPlayer];
      v.PlayerTime[v.CurrentPlayer] = static_cast<float>(game.SecondsUsed);
    }
  }
  return true;
}

}  // namespace

// Every race starts afresh from the mode menu: player 1 types first and
// both tallies are 0.
void run_two_player_time_attack(Game& game) {
  VersusState& v = game.Versus;
  for (;;) {
    v.WinTally = {};
    v.CurrentPlayer = 1;
    draw_mode_menu(game, "2 Player Time A.", 12);
    if (game.MenuChoice == mode_menu_choice::kBackToMainMenu) return;
    if (!play_race(game)) return;
    show_time_attack_result(game);
  }
}

}  // namespace tavek
