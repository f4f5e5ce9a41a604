#pragma once
#include "game/game.hpp"

namespace tavek {

// Asks CurrentPlayer for a phrase of up to 40 characters, typed inside the
// prompt band, and leaves it in RoundPhrase. The screen is then covered by
// a fresh "Back.vkd", so the guesser never sees the phrase, and ready for the
// round.
void show_typing_prompt(Game& game);

}  // namespace tavek
