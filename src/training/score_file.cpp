/*
 * Reads the score file into a table, writes a table as text, and finds and makes room for a new
 * time. Loading checks what stands at the name and how large it is before reading lines, and each
 * line goes through a parser that accepts damaged text. Tables are indexed from 1 here, so element
 * 0 holds no record.
 */
#include "training/score_file.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "formats/regular_file.hpp"
#include "game/game.hpp"
#include "game/text_file.hpp"
#include "services/errors.hpp"
#include "services/number_format.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLineEnd = "\r\n";
constexpr char kBlank = ' ';
constexpr char kQuote = '"';

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What stands at the score file's name when it is not a file the game can
// read, or nothing. Only regular files are opened: a FIFO would hang the
// start, a device would never end.
std::optional<std::string> not_a_file(const GameFolder& folder) {
  // With an error code given, a folder that cannot be listed yields no entries, and so no answer,
  // instead of an exception.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.dir(), error)) {
    if (!equal_ignoring_case(entry.path().filename().string(), kScoreFileName)) continue;
    // The status follows links, so a link to a folder counts as a folder.
    const fs::file_type type = entry.status(error).type();
    if (type == fs::file_type::directory) return "a folder";
    if (type == fs::file_type::fifo) return "a FIFO";
    if (type == fs::file_type::character || type == fs::file_type::block) return "a device";
    if (type == fs::file_type::socket) return "a socket";
  }
  return std::nullopt;
}

}  // namespace

std::string score_file_text(const ScoreEntries& table) {
  std::string text;
  for (int k = 1; k <= kScoreEntries; ++k) text += format_integer(table[k].time) + kLineEnd;
  for (int k = 1; k <= kScoreEntries; ++k) text += table[k].name + kLineEnd;
  return text;
}

// Relies on times rising down the table: with 40, 55, 55, 70, a new 55 gets place 2.
int find_score_place(const ScoreEntries& table, int seconds) {
  for (int k = 1; k <= kScoreEntries; ++k) {
    if (table[k].time >= seconds) return k;
  }
  return 0;
}

void place_score(ScoreEntries& table, int place, const ScoreEntry& entry) {
  // Copied from the end because the ranges overlap. With fifteen entries and place 3, entries 3 to
  // 14 move to 4 to 15. The place must be from 1 to kScoreEntries; a 0 from find_score_place must
  // not come here.
  std::copy_backward(table.begin() + place, table.begin() + kScoreEntries,
                     table.begin() + kScoreEntries + 1);
  table[place] = entry;
}

ScoreEntries read_score_file(const GameFolder& folder) {
  // Looked into only when the folder finds no such file, to say what is there instead. A name that
  // is simply missing goes on to TextFile.
  if (!folder.find(kScoreFileName)) {
    if (const std::optional<std::string> what = not_a_file(folder)) {
      throw_fatal(fatal::kBadFileMode, std::string("opening \"") + kScoreFileName + "\": it is " +
                                           *what + ", not a file");
    }
  }
  // A file far larger than any score file (a sparse file of gigabytes) is
  // refused at once, rather than read to its end line by line.
  if (const std::optional<fs::path> found = folder.find(kScoreFileName)) {
    const RegularFile probe(*found);
    if (probe.is_open() && probe.size() > kMaxScoreFileBytes) {
      throw_fatal(fatal::kBadFileMode, std::string("opening \"") + kScoreFileName + "\": it is " +
                                           std::to_string(probe.size()) +
                                           " bytes, far too long for a score file");
    }
  }
  TextFile file(folder, kScoreFileName);
  ScoreEntries table;
  for (int entry = 1; entry <= kScoreEntries; ++entry) {
    table[entry].time = parse_score_time(file.read_line());
  }
  for (int entry = 1; entry <= kScoreEntries; ++entry) {
    table[entry].name = parse_score_name(file.read_line());
  }
  return table;
}

void load_score_file(Game& game) {
  const GameFolder& folder = game.device.folder();
  // The table is assigned only once both calls have returned, so an error thrown by either leaves
  // the old one.
  game.ScoreTable = with_kept_records(folder, read_score_file(folder));
}

std::int16_t parse_score_time(std::string_view line) {
  constexpr long kMin = std::numeric_limits<std::int16_t>::min();
  constexpr long kMax = std::numeric_limits<std::int16_t>::max();
  std::size_t i = line.find_first_not_of(kBlank);
  if (i == std::string_view::npos) return kUnreadableScoreTime;
  const bool negative = line[i] == '-';
  if (line[i] == '-' || line[i] == '+') ++i;

  const std::size_t first_digit = i;
  // Wider than the result, so that -32768 can be held as 32768 until its sign is applied. The
  // guard below lets the value reach 327689 at most, which fits a 32-bit long.
  long value = 0;
  for (; i < line.size() && is_digit(line[i]); ++i) {
    // Past the range the exact value no longer matters; stopping here keeps a
    // line of many digits from overflowing.
    if (value <= kMax + 1) value = value * 10 + (line[i] - '0');
  }
  // No digit after the sign, as in "-" or "- 5".
  if (i == first_digit) return kUnreadableScoreTime;
  // "12,5" and "12 x" both read as 12, but "12x" is unreadable.
  if (i < line.size() && line[i] != kBlank && line[i] != ',') return kUnreadableScoreTime;
  if (negative) value = -value;
  if (value < kMin || value > kMax) return kUnreadableScoreTime;
  return static_cast<std::int16_t>(value);
}

std::string parse_score_name(std::string_view line) {
  const std::size_t start = line.find_first_not_of(kBlank);
  if (start == std::string_view::npos) return {};
  if (line[start] == kQuote) {
    const std::size_t close = line.find(kQuote, start + 1);
    // For "AB" in quotes at the line's start, the quotes are at 0 and 3 and the length is 2.
    // Without a closing quote the rest of the line is taken, trailing blanks included.
    const std::size_t length =
        close == std::string_view::npos ? std::string_view::npos : close - start - 1;
    return std::string(line.substr(start + 1, length));
  }
  const std::size_t end = line.find_last_not_of(kBlank);
  return std::string(line.substr(start, end - start + 1));
}

}  // namespace tavek
