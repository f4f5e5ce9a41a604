#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/game.hpp"

namespace tavek {

// A time line that holds no number, or one outside the 16-bit range, reads as
// the worst time there is, so the first real record displaces it.
inline constexpr std::int16_t kUnreadableScoreTime = 32767;

// Lines 1 to 401 of "Text.VKD" into PhraseList, each whole: leading blanks,
// commas and quotes are part of the text. Later lines are never read. A file
// of fewer lines stops the game with "Input past end of file".
void load_phrase_file(Game& game);

// The fifteen times and then the fifteen names of "Scores.VKD" into
// ScoreTable.
void load_score_file(Game& game);

// A time line: the whole number after any leading blanks, ending at a blank, a
// comma or the end of the line.
std::int16_t parse_score_time(std::string_view line);

// A name line: its text without leading and trailing blanks, or, when it
// starts with a double quote, what stands between that quote and the next.
std::string parse_score_name(std::string_view line);

}  // namespace tavek
