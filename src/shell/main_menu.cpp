#include "shell/main_menu.hpp"

#include "info/credits.hpp"
#include "info/help.hpp"
#include "services/errors.hpp"
#include "shell/cursor_loop.hpp"
#include "shell/submenus.hpp"
#include "shell/title_screen.hpp"

namespace tavek {
namespace {

enum MainItem {
  kStoryItem = 1,
  kTwoPlayerItem,
  kTrainingItem,
  kInstructionsItem,
  kOptionsItem,
  kCreditsItem,
  kExitItem,
};

constexpr int kHelpEntries = 5;

// The help pages keep coming back to their menu page until "Back to MM".
void run_help_pages(Game& game) {
  Device& d = game.device;
  do {
    d.clear_screen();
    show_help(game);
    choose_menu_item(game, 1, kHelpEntries);
    game.HelpState = help_state::kTopicWanted;
    show_help(game);
  } while (game.HelpState != help_state::kBackToMainMenu);
}

MenuNext dispatch_main_item(Game& game) {
  switch (game.MenuChoice) {
    case kStoryItem:
      return run_story_submenu(game);
    case kTwoPlayerItem:
      return run_two_player_submenu(game);
    case kTrainingItem:
      return run_training_submenu(game);
    case kInstructionsItem:
      run_help_pages(game);
      return MenuNext::Title;
    case kOptionsItem:
      return run_options_submenu(game);
    case kCreditsItem:
      show_credits(game);
      return MenuNext::Title;
    case kExitItem:
    default:
      throw ProgramEnd{0};
  }
}

// The main items until a mode has run and the title must be drawn again.
void run_main_items(Game& game) {
  do {
    draw_main_items(game);
    choose_menu_item(game, kStoryItem, kExitItem);
  } while (dispatch_main_item(game) == MenuNext::MainItems);
}

}  // namespace

void run_main_menu(Game& game) {
  for (;;) {
    draw_title_screen(game);
    run_main_items(game);
  }
}

}  // namespace tavek
