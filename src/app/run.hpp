#pragma once
#include <ostream>

#include "app/options.hpp"
#include "platform/window_settings.hpp"

namespace tavek {

// Runs the game as the command line asks and returns the exit status: 0 for
// a normal end, 1 after a fatal error, 2 for bad flags, a bad key script or
// no window to play in. Without --headless the game plays in the window that
// `make_window` opens; a build without one has only headless runs.
int run_tavek(const AppOptions& options, std::ostream& out, std::ostream& err,
              const WindowPlatformFactory& make_window = {});

}  // namespace tavek
