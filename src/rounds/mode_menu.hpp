#pragma once
#include <string_view>

#include "game/game.hpp"

namespace tavek {

// The two items of the mode menu, as MenuChoice holds them.
namespace mode_menu_choice {
inline constexpr int kPlay = 1;
inline constexpr int kBackToMainMenu = 2;
}  // namespace mode_menu_choice

// The boxed "Play" / "Back To MM" menu over "Back.vkd" that comes before
// every round outside the story. On return MenuChoice is one of
// mode_menu_choice, and the cursor has been erased. Esc ends the program.
void draw_mode_menu(Game& game, std::string_view title, int title_column);

}  // namespace tavek
