#pragma once
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "game/game.hpp"
#include "services/game_folder.hpp"

namespace tavek {

inline constexpr const char* kScoreFileName = "Scores.VKD";

using ScoreEntries = std::array<ScoreEntry, kScoreEntries + 1>;

// A time line that holds no number, or one outside the 16-bit range, reads as
// the worst time there is, so the first real record displaces it.
inline constexpr std::int16_t kUnreadableScoreTime = 32767;

// The fifteen times and then the fifteen names of the score file into
// ScoreTable.
void load_score_file(Game& game);

// A time line: the whole number after any leading blanks, ending at a blank, a
// comma or the end of the line.
std::int16_t parse_score_time(std::string_view line);

// A name line: its text without leading and trailing blanks, or, when it
// starts with a double quote, what stands between that quote and the next.
std::string parse_score_name(std::string_view line);

// The score file's text: fifteen time lines as print_number writes them, then
// fifteen name lines exactly as they stand, every line ended by CR LF.
std::string score_file_text(const ScoreEntries& table);

// Writes some bytes to an open file as ::write does: the number written, or
// -1 with errno set.
using WriteBytes = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// Replaces the score file with the table, so that whatever happens the
// folder holds either the old file or the new one, whole: the new text goes
// to a file beside it, is flushed to disk and renamed over the old one. A
// file that cannot be written ends the game with "Bad file mode", the old
// file untouched and the new one removed.
void save_score_file(const GameFolder& folder, const ScoreEntries& table);

// The same, writing through `write_bytes`, which a test can make fail.
void save_score_file(const GameFolder& folder, const ScoreEntries& table,
                     const WriteBytes& write_bytes);

}  // namespace tavek
