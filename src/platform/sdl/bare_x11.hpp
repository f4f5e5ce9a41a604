#pragma once
#include <SDL.h>

namespace tavek {

// Full screen on an X server with no window manager, such as a bare Xvfb or a
// kiosk. SDL asks the window manager to make the window full screen; with none
// running the request goes nowhere, while SDL takes the window to be the
// display's size from then on. Moving and sizing the window ourselves, which
// needs no window manager, makes that true.

// Whether the window is on an X server that no window manager runs on.
bool on_bare_x_server(SDL_Window* window);

// Moves and sizes the window on the X server at once; false if it is not on
// one.
bool place_x_window(SDL_Window* window, const SDL_Rect& rect);

}  // namespace tavek
