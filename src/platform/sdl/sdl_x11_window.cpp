#include "platform/sdl/sdl_x11_window.hpp"

#include <SDL_syswm.h>

namespace tavek {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The few X library calls needed, looked up at run time in the X library that
// SDL uses too, so that the game links no X library of its own and still runs
// where there is none.
struct XCalls {
  decltype(&XInternAtom) intern_atom = nullptr;
  decltype(&XGetWindowProperty) get_window_property = nullptr;
  decltype(&XDefaultRootWindow) default_root_window = nullptr;
  decltype(&XMoveResizeWindow) move_resize_window = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XSetErrorHandler) set_error_handler = nullptr;
  bool loaded = false;
};

template <typename F>
void load(void* library, const char* name, F& call, bool& loaded) {
  call = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  loaded = loaded && call != nullptr;
}

const XCalls& x_calls() {
  static const XCalls calls = [] {
    XCalls c;
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) return c;
    c.loaded = true;
    load(library, "XInternAtom", c.intern_atom, c.loaded);
    load(library, "XGetWindowProperty", c.get_window_property, c.loaded);
    load(library, "XDefaultRootWindow", c.default_root_window, c.loaded);
    load(library, "XMoveResizeWindow", c.move_resize_window, c.loaded);
    load(library, "XFlush", c.flush, c.loaded);
    load(library, "XFree", c.free, c.loaded);
    load(library, "XSetErrorHandler", c.set_error_handler, c.loaded);
    return c;
  }();
  return calls;
}

bool x_window(SDL_Window* window, Display*& display, Window& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  if (!x_calls().loaded) return false;
  display = info.info.x11.display;
  id = info.info.x11.window;
  return true;
}

XErrorHandler g_library_handler = nullptr;

int forgiving_handler(Display* display, XErrorEvent* error) {
  constexpr int kSendEvent = 25;  // X_SendEvent, the request's major code
  if (error->request_code == kSendEvent && error->error_code == BadWindow) return 0;
  return g_library_handler ? g_library_handler(display, error) : 0;
}

}  // namespace

bool on_bare_x_server(SDL_Window* window) {
  Display* display = nullptr;
  Window id = 0;
  if (!x_window(window, display, id)) return false;
  // A window manager that follows the freedesktop.org conventions names its
  // check window on the root window; the atom does not even exist on a server
  // that none has run on.
  const XCalls& x = x_calls();
  const Atom check = x.intern_atom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* value = nullptr;
  const int status = x.get_window_property(display, x.default_root_window(display), check, 0, 1,
                                           False, XA_WINDOW, &type, &format, &items, &left, &value);
  if (value) x.free(value);
  return status != Success || items == 0;
}

bool place_x_window(SDL_Window* window, const SDL_Rect& rect) {
  Display* display = nullptr;
  Window id = 0;
  if (!x_window(window, display, id)) return false;
  const XCalls& x = x_calls();
  x.move_resize_window(display, id, rect.x, rect.y, static_cast<unsigned>(rect.w),
                       static_cast<unsigned>(rect.h));
  x.flush(display);
  return true;
}

void forgive_events_sent_to_closed_windows() {
  static bool done = false;
  if (done || !x_calls().loaded) return;
  done = true;
  g_library_handler = x_calls().set_error_handler(forgiving_handler);
}

#else

bool on_bare_x_server(SDL_Window*) { return false; }
bool place_x_window(SDL_Window*, const SDL_Rect&) { return false; }
void forgive_events_sent_to_closed_windows() {}

#endif

}  // namespace tavek
