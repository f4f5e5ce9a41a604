#pragma once
#include <string>
#include <string_view>

namespace tavek {

// Why no window could be opened, naming the display that was tried: the values
// of $DISPLAY and $WAYLAND_DISPLAY ("" when unset), and SDL's error when it
// could not start its video at all ("" when it started on a driver that
// shows nothing).
std::string no_window_reason(std::string_view x_display, std::string_view wayland_display,
                             std::string_view video_error);

}  // namespace tavek
