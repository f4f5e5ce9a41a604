#pragma once
#include <ostream>

#include "app/app_places.hpp"
#include "app/options.hpp"
#include "platform/window_settings.hpp"

namespace tavek {

// Runs the game as the command line asks and returns the exit status: 0 for
// a normal end, 1 after a fatal error, 2 for bad flags, a bad key script or
// no window to play in. Without --headless the game plays in the window that
// `make_window` opens; a build without one has only headless runs. Without
// --game-dir the game folder is chosen from `places`.
//
// With --check-data it plays nothing: it lists the problems of the game
// folder's files on `out` and returns 0 when there are none, 1 otherwise.
int run_tavek(const AppOptions& options, std::ostream& out, std::ostream& err,
              const WindowPlatformFactory& make_window = {}, const AppPlaces& places = {});

}  // namespace tavek
