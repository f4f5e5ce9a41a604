#pragma once
#include "game/game.hpp"

namespace tavek {

// Lets the player type up to limit - 1 characters on text row `row`, the
// character at position g echoed at column column_offset + g in the current
// text colour, with Backspace, until Enter. The text goes straight into
// RoundPhrase with its end marker. limit is at most 41, one 40-column row.
void type_phrase(Game& game, int limit, int row, int column_offset);

}  // namespace tavek
