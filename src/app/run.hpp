#pragma once
#include <ostream>

#include "app/options.hpp"

namespace tavek {

// Runs the game as the command line asks and returns the exit status: 0 for
// a normal end, 1 after a fatal error, 2 for bad flags or a bad key script.
int run_tavek(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tavek
