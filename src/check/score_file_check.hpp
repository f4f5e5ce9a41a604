#pragma once
#include <string>
#include <vector>

#include "check/data_problem.hpp"

namespace tavek {

// Checks the score file's lines, as many as the file has, each without its
// line end: fifteen times, best first, then fifteen names, each of which the
// game must read back as it stands.
std::vector<DataProblem> check_score_lines(const std::vector<std::string>& lines);

}  // namespace tavek
