#pragma once
#include <string>
#include <string_view>

#include "game/game.hpp"

namespace tavek {

// Puts `text` into RoundPhrase, one character a cell from cell 1, with the end
// marker after it. A text longer than a round's 40 characters is cut to 40,
// so nothing is written past cell 41.
void load_round_phrase(Game& game, std::string_view text);

// Loads PhraseList(k) into RoundPhrase, k drawn evenly from first to
// first + count - 1.
void pick_phrase(Game& game, int count, int first);

// The number of characters before the end marker: the first of cells 1 to 41
// that holds it is cell n + 1. A store without a marker holds no phrase.
int round_phrase_length(const Game& game);

// Cells 1 to n joined, stopping at the end marker or after `max_cells` cells.
std::string round_phrase_text(const Game& game, int max_cells);

}  // namespace tavek
