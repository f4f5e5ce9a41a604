/*
 * Checks the score file's lines by running each through the game's own parsers and comparing what
 * comes back with what the line says. The line count is checked first, then the times, which share
 * the last readable time so that their order can be judged, then the names. A short file gives one
 * problem for its first missing line, and the lines it does have are still checked. Problems are
 * returned in the order found, so that one can precede others with lower line numbers;
 * check_game_folder sorts them.
 */
#include "check/score_file_check.hpp"

#include <algorithm>

#include "game/game.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

constexpr int kScoreLines = 2 * kScoreEntries;

// What follows a time line's number: the game stops reading at a blank or a
// comma, so anything else there is lost.
std::string after_number(const std::string& line) {
  // For " 120 sec" the number starts at 1 and ends at 4, and "sec" is returned; blanks alone after
  // the number return "".
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return "";
  if (line[i] == '-' || line[i] == '+') ++i;
  i = line.find_first_not_of("0123456789", i);
  if (i == std::string::npos) return "";
  const std::size_t rest = line.find_first_not_of(' ', i);
  return rest == std::string::npos ? "" : line.substr(rest);
}

void check_time(int n, const std::string& line, int& previous, std::vector<DataProblem>& problems) {
  const std::int16_t time = parse_score_time(line);
  // A line that spells out 32767 is taken as a real time, not as an unreadable one.
  if (time == kUnreadableScoreTime && line.find("32767") == std::string::npos) {
    problems.push_back({kScoreFileName, n,
                        "\"" + readable(line) + "\" is no time the game can read: it reads as " +
                            std::to_string(kUnreadableScoreTime) + ", the worst time"});
    // Leaves `previous` alone, so the next time is compared with the last readable one.
    return;
  }
  if (!after_number(line).empty()) {
    problems.push_back({kScoreFileName, n,
                        "the game reads only " + std::to_string(time) + " from \"" +
                            readable(line) + "\": a time ends at a blank or a comma"});
  }
  // Equal times pass, as ties are in order.
  if (time < previous) {
    problems.push_back({kScoreFileName, n,
                        "a better time than the entry above it: the table must be best time "
                        "first, or new records go in the wrong place"});
  }
  // Set even after an order problem: 50, 40, 45 reports only the 40.
  previous = time;
}

void check_name(int n, const std::string& line, std::vector<DataProblem>& problems) {
  const std::string name = parse_score_name(line);
  if (name == line) return;
  problems.push_back({kScoreFileName, n,
                      "the game reads the name \"" + readable(name) + "\" from \"" +
                          readable(line) +
                          "\": it drops the blanks around a name, and a name in quotes "
                          "loses them"});
}

}  // namespace

std::vector<DataProblem> check_score_lines(const std::vector<std::string>& lines) {
  std::vector<DataProblem> problems;
  const int count = static_cast<int>(lines.size());
  if (count < kScoreLines) {
    problems.push_back({kScoreFileName, count + 1,
                        "missing; the file ends after line " + std::to_string(count) +
                            " but the game reads 15 times and 15 names (it stops with \"Input "
                            "past end of file\")"});
  } else if (count > kScoreLines) {
    problems.push_back({kScoreFileName, kScoreLines + 1,
                        "the file goes on past line " + std::to_string(kScoreLines) +
                            ", but the game reads only 30 lines and drops the rest with the "
                            "next record"});
  }
  // The lowest 16-bit value, so the first time is never reported as out of order.
  int previous = -32768;
  for (int n = 1; n <= std::min(count, kScoreEntries); ++n) {
    check_time(n, lines[n - 1], previous, problems);
  }
  for (int n = kScoreEntries + 1; n <= std::min(count, kScoreLines); ++n) {
    check_name(n, lines[n - 1], problems);
  }
  return problems;
}

}  // namespace tavek
