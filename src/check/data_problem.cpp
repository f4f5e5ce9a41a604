/*
 * Turns file text and single problems into printable messages, and orders lists of problems for
 * the checks that gather them.
 */
#include "check/data_problem.hpp"

#include <algorithm>
#include <tuple>

namespace tavek {

std::string readable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (byte < ' ' || byte >= 127) {
      // The high four bits pick the first digit and the low four the second: byte 0xC3 gives 12
      // and 3, so \xC3.
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string describe(const DataProblem& problem) {
  const std::string where =
      problem.line > 0 ? problem.file + ":" + std::to_string(problem.line) : problem.file;
  return where + ": " + problem.message;
}

void sort_problems(std::vector<DataProblem>& problems) {
  // The sort is stable, so problems on one line stay in the order they were found.
  std::stable_sort(problems.begin(), problems.end(), [](const auto& a, const auto& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
}

}  // namespace tavek
