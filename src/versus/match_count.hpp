#pragma once
#include "game/game.hpp"

namespace tavek {

// The most matches a round robin can have.
inline constexpr int kMostMatches = 8;

// Asks "# Of Matches?" in the emptied mode menu box until a digit 1 to 8 is
// pressed, and puts it in MatchCount. Any other key asks again, silently.
void ask_match_count(Game& game);

}  // namespace tavek
