#pragma once
#include <SDL.h>

namespace tavek {

// What the window needs on X11 beyond what SDL does.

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

// Keeps one harmless X error from ending the program; called before SDL starts
// its video. SDL wakes its own wait for events by sending an event to the
// window over a second connection to the X server. When the window closes as
// that event is on its way (the game ending on a close request, on a busy
// server), the server reports the event's window as gone, and the X library's
// handler, which SDL puts back as it quits, ends the program with status 1
// after the game has ended well. Every other X error still goes to the
// library's handler.
void forgive_events_sent_to_closed_windows();

}  // namespace tavek
