#include "training/training.hpp"

#include "game/phrase_lines.hpp"
#include "rounds/rounds.hpp"

namespace tavek {
namespace {

// The mode menu, then a fresh phrase on a fresh background. Returns false
// when the player goes back to the main menu.
bool start_training_round(Game& game) {
  draw_mode_menu(game, "Training Mode", 13);
  if (game.MenuChoice == mode_menu_choice::kBackToMainMenu) return false;
  pick_phrase(game, phrase_lines::kTrainingPhrases.count(), phrase_lines::kTrainingPhrases.first);
  game.device.load_picture("Back.vkd");
  return true;
}

}  // namespace

void run_training(Game& game) {
  while (start_training_round(game)) play_round(game, kTrainingRows);
}

// Only a round that was decided and won goes to the table. RoundResult still
// holds an earlier round's result after a round left with Esc or one with
// nothing to guess, and neither of those is a time.
void run_timed_training(Game& game) {
  while (start_training_round(game)) {
    play_timed_round(game, kTimedRows);
    if (round_won(game)) record_time(game);
  }
}

}  // namespace tavek
