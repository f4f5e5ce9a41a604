/*
 * Words the reason for a missing window, putting the displays named in the environment before
 * SDL's own error.
 */
#include "platform/sdl/no_window_reason.hpp"

namespace tavek {

std::string no_window_reason(std::string_view x_display, std::string_view wayland_display,
                             std::string_view video_error) {
  const std::string x = "the X display \"" + std::string(x_display) + "\"";
  const std::string wayland = "the Wayland display \"" + std::string(wayland_display) + "\"";
  if (!x_display.empty() && !wayland_display.empty()) {
    return "cannot reach " + x + " nor " + wayland;
  }
  if (!x_display.empty()) return "cannot reach " + x;
  if (!wayland_display.empty()) return "cannot reach " + wayland;
  // Reached only when neither display is named, so SDL's error is the best clue left.
  if (!video_error.empty()) return std::string(video_error);
  return "no display; $DISPLAY and $WAYLAND_DISPLAY are unset";
}

}  // namespace tavek
