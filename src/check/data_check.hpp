#pragma once
#include <filesystem>
#include <vector>

#include "check/data_problem.hpp"

namespace tavek {

// Reads a game folder's files as the game will (the phrase file, the score
// file and every picture, each name matched without regard to case) and
// returns every problem found, in file and line order; none for a folder
// the game can play from start to end.
std::vector<DataProblem> check_game_folder(const std::filesystem::path& dir);

}  // namespace tavek
