#include "check/data_problem.hpp"

#include <algorithm>
#include <tuple>

namespace tavek {

std::string describe(const DataProblem& problem) {
  const std::string where =
      problem.line > 0 ? problem.file + ":" + std::to_string(problem.line) : problem.file;
  return where + ": " + problem.message;
}

void sort_problems(std::vector<DataProblem>& problems) {
  std::stable_sort(problems.begin(), problems.end(), [](const auto& a, const auto& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
}

}  // namespace tavek
