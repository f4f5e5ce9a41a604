// How long a key takes from going down at the X server to the game's next
// look at the keyboard, in a real window: the window platform waits as the
// game does (a look, then idle()), and a second thread presses `count` arrows
// (default 40) through the XTEST extension at uneven times, so that they fall
// anywhere between two of the game's passes. Each key changes the screen, as
// the menu's cursor does.
//
//   key_latency [COUNT]      (needs $DISPLAY)

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.hpp"
#include "services/palette.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// XTestFakeKeyEvent, looked up in the library xdotool uses too.
using FakeKey = int (*)(Display*, unsigned keycode, Bool is_press, unsigned long delay);

Window find_window(Display* display, const char* title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::string(name) == title) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

struct Presses {
  std::mutex lock;
  std::vector<Clock::time_point> at;
  std::atomic<bool> done{false};
  std::atomic<bool> seen_done{false};
};

void press_keys(int count, FakeKey fake_key, Presses& presses) {
  Display* display = XOpenDisplay(nullptr);
  Window window = 0;
  while (display && !(window = find_window(display, "tavek"))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < count; ++i) {
    const KeyCode key = XKeysymToKeycode(display, i % 2 == 0 ? XK_Down : XK_Up);
    {
      const std::lock_guard<std::mutex> hold(presses.lock);
      presses.at.push_back(Clock::now());
    }
    fake_key(display, key, True, 0);
    fake_key(display, key, False, 0);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + (i * 37) % 61));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  presses.done = true;
  // The window waits for events alone once nothing is due, so an event wakes
  // it to see that the presses are done: posted again until it has, since
  // the one that came just before it looked might be taken unseen.
  while (!presses.seen_done) {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XCloseDisplay(display);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
  auto fake_key = xtest ? reinterpret_cast<FakeKey>(dlsym(xtest, "XTestFakeKeyEvent")) : nullptr;
  if (!fake_key) {
    std::cerr << "key_latency: needs the XTEST library (libxtst6)\n";
    return 2;
  }
  XInitThreads();
  tavek::WindowSettings settings;
  settings.mute = true;
  std::unique_ptr<tavek::Platform> platform = tavek::make_sdl_platform(settings, std::cerr);
  if (!platform) return 2;

  tavek::Pixels pixels{};
  std::uint64_t version = 1;
  platform->present(tavek::Frame{pixels, tavek::vga_default_palette(), version});
  Presses presses;
  std::thread presser(press_keys, count, fake_key, std::ref(presses));

  std::vector<double> latencies_ms;
  tavek::KeyBuffer buffer;
  std::size_t keys_seen = 0;
  while (!presses.done) {
    platform->take_keys(buffer);
    if (buffer.empty()) {
      platform->idle();
      continue;
    }
    const Clock::time_point looked = Clock::now();
    // An arrow is two bytes: 0 and its scan code.
    const std::size_t keys = buffer.size() / 2;
    buffer.clear();
    const std::lock_guard<std::mutex> hold(presses.lock);
    for (std::size_t k = 0; k < keys && keys_seen < presses.at.size(); ++k, ++keys_seen) {
      latencies_ms.push_back(
          std::chrono::duration<double, std::milli>(looked - presses.at[keys_seen]).count());
    }
    pixels[keys_seen % tavek::kScreenBytes] = static_cast<std::uint8_t>(keys_seen);
    platform->present(tavek::Frame{pixels, tavek::vga_default_palette(), ++version});
  }
  presses.seen_done = true;
  presser.join();
  if (latencies_ms.empty()) {
    std::cerr << "key_latency: no key reached the window\n";
    return 1;
  }
  std::sort(latencies_ms.begin(), latencies_ms.end());
  std::printf("%zu of %d keys: from going down to the next look, median %.2f ms, at most %.2f ms\n",
              latencies_ms.size(), count, latencies_ms[latencies_ms.size() / 2],
              latencies_ms.back());
  return 0;
}
