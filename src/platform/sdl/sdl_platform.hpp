#pragma once
#include <memory>
#include <ostream>

#include "platform/platform.hpp"
#include "platform/window_settings.hpp"

namespace tavek {

// The game in a window over SDL2: the screen at 4:3 with sharp pixels, the
// keyboard, a square-wave speaker and the real clock. Writes why on `err`
// and returns null when there is no display to open a window on.
std::unique_ptr<Platform> make_sdl_platform(const WindowSettings& settings, std::ostream& err);

}  // namespace tavek
