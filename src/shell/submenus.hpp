#pragma once
#include "game/game.hpp"

namespace tavek {

// Where the main menu goes when a submenu is left.
enum class MenuNext {
  Title,      // a mode ran: the whole title screen is drawn again
  MainItems,  // "Back": only the main items come back
};

// The submenus that open in place of the main items inside the menu frame.
MenuNext run_story_submenu(Game& game);
MenuNext run_two_player_submenu(Game& game);
MenuNext run_training_submenu(Game& game);
MenuNext run_options_submenu(Game& game);

}  // namespace tavek
