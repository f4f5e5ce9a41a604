#include "rounds/mode_menu.hpp"
#include "rounds/play_round.hpp"
#include "versus/match_count.hpp"
#include "versus/round_robin_result.hpp"
#include "versus/turns.hpp"
#include "versus/typing_prompt.hpp"
#include "versus/versus.hpp"

namespace tavek {
namespace {

// One match: CurrentPlayer types until the phrase has something to guess,
// and the other player guesses it.
void play_match(Game& game) {
  game.device.clear_screen();
  show_typing_prompt(game);
  play_round(game, kTrainingRows);
  while (game.RoundStatus == round_status::kNothingToGuess) {
    show_typing_prompt(game);
    play_round(game, kTrainingRows);
  }
}

// Plays MatchCount matches, the typist's entry of WinTally counting each
// phrase solved. Returns false as soon as a guesser leaves with Esc.
bool play_matches(Game& game) {
  VersusState& v = game.Versus;
  for (int match = 1; match <= v.MatchCount; ++match) {
    play_match(game);
    if (game.RoundStatus == round_status::kLeftWithEsc) return false;
    if (round_won(game)) ++v.WinTally[v.CurrentPlayer];
    pass_turn(game);
  }
  return true;
}

}  // namespace

// CurrentPlayer is set once, on the way in: after an odd number of matches
// the next round robin of the same visit starts with player 2 typing.
void run_round_robin(Game& game) {
  game.Versus.CurrentPlayer = 1;
  for (;;) {
    game.Versus.WinTally = {};
    draw_mode_menu(game, "Round Robin", 13);
    if (game.MenuChoice == mode_menu_choice::kBackToMainMenu) return;
    ask_match_count(game);
    if (!play_matches(game)) return;
    show_round_robin_result(game);
  }
}

}  // namespace tavek
