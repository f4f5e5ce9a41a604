#include "rounds/mode_menu.hpp"
#include "rounds/play_round.hpp"
#include "versus/turns.hpp"
#include "versus/typing_prompt.hpp"
#include "versus/versus.hpp"

namespace tavek {

// Nothing is counted: the turn passes after every round, also one left with
// Esc or one on a phrase with nothing to guess.
void run_two_player_play(Game& game) {
  game.Versus.CurrentPlayer = 1;
  for (;;) {
    draw_mode_menu(game, "2 Player Play", 13);
    if (game.MenuChoice == mode_menu_choice::kBackToMainMenu) return;
    game.device.clear_screen();
    show_typing_prompt(game);
    play_round(game, kTrainingRows);
    pass_turn(game);
  }
}

}  // namespace tavek
