#pragma once
#include "game/game.hpp"

namespace tavek {

// The values of HelpState, the hand-over between the main menu and the help
// pages. The menu sets kTopicWanted before asking for the topic in
// MenuChoice; show_help leaves kMenuPageWanted or kBackToMainMenu. Any value
// but kTopicWanted on entry asks for the help menu page.
namespace help_state {
inline constexpr int kMenuPageWanted = 1;
inline constexpr int kTopicWanted = 2;
inline constexpr int kBackToMainMenu = 3;
}  // namespace help_state

// Draws the help menu page (on a screen the caller has cleared), or shows the
// topic in MenuChoice and waits for a key, or, for "Back to MM", clears the
// screen; see help_state.
void show_help(Game& game);

// The words INSTRUCTION and MENU, their rules and a gallows, at the top and
// on the right of both help pages.
void draw_help_header(Game& game);

}  // namespace tavek
