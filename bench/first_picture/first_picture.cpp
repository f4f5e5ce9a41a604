// How long the window game takes from its start to its first picture, beside
// a bare SDL window started the same way: each program is started RUNS times
// (default 5), alternately, and the X screen is looked at every millisecond
// until a window shows a pixel that is not black. Needs $DISPLAY (an Xvfb
// without a window manager, so that the window is the root's own child).
// GAME_DIR is another build's game folder, for a comparison.
//
//   first_picture [RUNS] [GAME_DIR]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

pid_t start(const std::vector<std::string>& args, const char* folder) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (folder && chdir(folder) != 0) _exit(127);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  freopen("/dev/null", "w", stderr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Whether a window shown on the screen holds a pixel that is not black.
bool shows_a_picture(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return false;
  }
  bool seen = false;
  for (unsigned i = 0; i < count && !seen; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable || attributes.width < 8) continue;
    XImage* image = XGetImage(display, children[i], 0, 0, attributes.width, attributes.height,
                              AllPlanes, ZPixmap);
    if (!image) continue;
    for (int y = 0; y < image->height && !seen; y += 2) {
      for (int x = 0; x < image->width && !seen; ++x) seen = (XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
  }
  if (children) XFree(children);
  return seen;
}

// Milliseconds from the start to the first picture, or -1 after 10 s.
double time_to_picture(Display* display, const std::vector<std::string>& args, const char* folder) {
  const auto began = Clock::now();
  const pid_t child = start(args, folder);
  double ms = -1;
  while (Clock::now() - began < std::chrono::seconds(10)) {
    if (shows_a_picture(display)) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  // The window is gone before the next start.
  while (shows_a_picture(display)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return ms;
}

struct Runs {
  const char* name;
  std::vector<std::string> args;
  const char* folder;
  std::vector<double> ms;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_picture: no X display\n");
    return 2;
  }
  const std::string folder = argc > 2 ? argv[2] : TAVEK_GAME_DIR;
  const std::string game = folder + "/tavek";
  Runs programs[] = {
      {"bare SDL window", {TAVEK_BARE_WINDOW}, nullptr, {}},
      {"tavek's window", {game, "--mute", "--seed", "1"}, folder.c_str(), {}},
  };
  for (int run = 0; run < runs; ++run) {
    for (Runs& program : programs) {
      program.ms.push_back(time_to_picture(display, program.args, program.folder));
    }
  }
  std::printf("| Program | First picture, min | median | max |\n|---|---|---|---|\n");
  double medians[2] = {};
  for (int i = 0; i < 2; ++i) {
    std::vector<double>& ms = programs[i].ms;
    std::sort(ms.begin(), ms.end());
    medians[i] = ms[ms.size() / 2];
    std::printf("| %s | %.0f ms | %.0f ms | %.0f ms |\n", programs[i].name, ms.front(), medians[i],
                ms.back());
  }
  std::printf("tavek's median is %.2f times the bare window's\n", medians[1] / medians[0]);
  XCloseDisplay(display);
  return 0;
}
