/*
 * Reads the phrase and score files line by line into the game's tables, which are filled from
 * index 1. The score loader passes each line through a parser: an unreadable time becomes a fixed
 * worst value instead of stopping the game, while a file that runs out of lines does throw, from
 * read_line.
 */
#include "shell/data_files.hpp"

#include <limits>

#include "services/game_folder.hpp"

namespace tavek {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void load_phrase_file(Game& game) {
  TextFile file(game.device.folder(), "Text.VKD");
  for (int line = 1; line <= kPhraseLines; ++line) game.PhraseList[line] = file.read_line();
}

void load_score_file(Game& game) {
  TextFile file(game.device.folder(), "Scores.VKD");
  for (int entry = 1; entry <= kScoreEntries; ++entry) {
    game.ScoreTable[entry].time = parse_score_time(file.read_line());
  }
  // The names follow all the times in the file, so the two loops cannot be merged.
  for (int entry = 1; entry <= kScoreEntries; ++entry) {
    game.ScoreTable[entry].name = parse_score_name(file.read_line());
  }
}

std::int16_t parse_score_time(std::string_view line) {
  constexpr long kMin = std::numeric_limits<std::int16_t>::min();
  constexpr long kMax = std::numeric_limits<std::int16_t>::max();
  std::size_t i = line.find_first_not_of(kBlank);
  if (i == std::string_view::npos) return kUnreadableScoreTime;
  const bool negative = line[i] == '-';
  if (line[i] == '-' || line[i] == '+') ++i;

  const std::size_t first_digit = i;
  long value = 0;
  for (; i < line.size() && is_digit(line[i]); ++i) {
    // Past the range the exact value no longer matters; stopping here keeps a
    // line of many digits from overflowing.
    if (value <= kMax + 1) value = value * 10 + (line[i] - '0');
  }
  // A blank line has already returned; this catches a lone sign or text such as "abc".
  if (i == first_digit) return kUnreadableScoreTime;
  // "12,5" gives 12, but "12.5" and "12x" count as unreadable.
  if (i < line.size() && line[i] != kBlank && line[i] != ',') return kUnreadableScoreTime;
  if (negative) value = -value;
  // The sign is applied before this test, so "-32768" passes while "32768" does not.
  if (value < kMin || value > kMax) return kUnreadableScoreTime;
  return static_cast<std::int16_t>(value);
}

std::string parse_score_name(std::string_view line) {
  const std::size_t start = line.find_first_not_of(kBlank);
  if (start == std::string_view::npos) return {};
  if (line[start] == kQuote) {
    const std::size_t close = line.find(kQuote, start + 1);
    // Without a closing quote the length is npos, and substr then takes the rest of the line,
    // trailing blanks included.
    const std::size_t length =
        close == std::string_view::npos ? std::string_view::npos : close - start - 1;
    return std::string(line.substr(start + 1, length));
  }
  const std::size_t end = line.find_last_not_of(kBlank);
  return std::string(line.substr(start, end - start + 1));
}

}  // namespace tavek
