#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/app_places.hpp"

namespace tavek {

// The game folder of a run: the one given with --game-dir; otherwise the
// current directory if it holds the phrase file; otherwise the player's own
// folder, which is first brought up to date from the installed data. The
// installed data's own folder is refused, whichever way it was reached.
// Writes why there is none on `err` and returns nullopt.
std::optional<std::filesystem::path> choose_game_folder(const std::optional<std::string>& given,
                                                        const AppPlaces& places, std::ostream& err);

}  // namespace tavek
