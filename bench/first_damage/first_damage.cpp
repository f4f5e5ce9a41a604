// Start to the first picture, watched as the X server sees it: the time from
// starting a program to the first damage of its window that leaves a pixel
// that is not black, for the game beside a bare SDL window started the same
// way. Each program is started RUNS times (default 9), in turn, the files
// warm from the run before. The server reports every change to the window
// as it happens (the DAMAGE extension), so nothing is polled. Needs $DISPLAY
// (an Xvfb without a window manager). GAME_DIR is another build's game
// folder, for a comparison; OTHER another tavek program started in the same
// folder beside the first (the packaged one, or a stripped copy). --cold
// drops each program's file from the page cache before each start, as after
// a reboot or a new build, so that its size on disk counts.
//
//   first_damage [--cold] [RUNS] [GAME_DIR] [OTHER]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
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
  if (!freopen("/dev/null", "w", stderr)) _exit(127);
  execv(argv[0], argv.data());
  _exit(127);
}

// Whether this part of the window holds a pixel that is not black.
bool shows_a_picture(Display* display, Window window, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  XSync(display, False);
  XSetErrorHandler(old);
  if (!image) return false;
  bool seen = false;
  for (int row = 0; row < image->height && !seen; ++row) {
    for (int col = 0; col < image->width && !seen; ++col) {
      seen = (XGetPixel(image, col, row) & 0xFFFFFF) != 0;
    }
  }
  XDestroyImage(image);
  return seen;
}

// Asks the kernel to forget the file's pages, so that the next start reads
// it from the disk. A file no process has mapped any more loses them all.
void drop_from_cache(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

// Milliseconds from the start to the first picture, or -1 after 10 s.
double time_to_picture(Display* display, const std::vector<std::string>& args, const char* folder) {
  const Window root = DefaultRootWindow(display);
  int damage_event = 0, damage_error = 0;
  XDamageQueryExtension(display, &damage_event, &damage_error);
  XSync(display, True);  // nothing left over from the run before
  const auto began = Clock::now();
  const pid_t child = start(args, folder);
  std::vector<Damage> damages;
  double ms = -1;
  while (ms < 0 && Clock::now() - began < std::chrono::seconds(10)) {
    if (!XPending(display)) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, 100);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    const auto at = Clock::now();
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      damages.push_back(
          XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles));
    } else if (event.type == damage_event + XDamageNotify) {
      const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (shows_a_picture(display, d.drawable, d.area.x, d.area.y, d.area.width, d.area.height)) {
        ms = std::chrono::duration<double, std::milli>(at - began).count();
      }
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  for (Damage damage : damages) XDamageDestroy(display, damage);
  XSync(display, True);
  XSetErrorHandler(old);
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
  std::vector<std::string> given(argv + 1, argv + argc);
  const bool cold = !given.empty() && given.front() == "--cold";
  if (cold) given.erase(given.begin());
  const int runs = !given.empty() ? std::max(1, std::atoi(given[0].c_str())) : 9;
  Display* display = XOpenDisplay(nullptr);
  int event_base = 0, error_base = 0;
  if (!display || !XDamageQueryExtension(display, &event_base, &error_base)) {
    std::fprintf(stderr, "first_damage: no X display with the DAMAGE extension\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  // The programs start in the game folder, so every name is made whole first.
  for (std::size_t i = 1; i < given.size(); ++i) {
    if (char* whole = realpath(given[i].c_str(), nullptr)) {
      given[i] = whole;
      std::free(whole);
    }
  }
  const std::string folder = given.size() > 1 ? given[1] : TAVEK_GAME_DIR;
  const std::string game = folder + "/tavek";
  std::vector<Runs> programs = {
      {"bare SDL window", {TAVEK_BARE_WINDOW}, nullptr, {}},
      {"tavek's window", {game, "--mute", "--seed", "1"}, folder.c_str(), {}},
  };
  if (given.size() > 2) {
    programs.push_back(
        {"the other tavek", {given[2], "--mute", "--seed", "1"}, folder.c_str(), {}});
  }
  // A first turn, not counted, brings the files into memory.
  for (Runs& program : programs) time_to_picture(display, program.args, program.folder);
  for (int run = 0; run < runs; ++run) {
    for (Runs& program : programs) {
      if (cold) drop_from_cache(program.args.front());
      program.ms.push_back(time_to_picture(display, program.args, program.folder));
    }
  }
  std::printf("| Program%s | First damage, min | median | max |\n|---|---|---|---|\n",
              cold ? " (cold)" : "");
  std::vector<double> medians;
  for (Runs& program : programs) {
    std::vector<double>& ms = program.ms;
    std::sort(ms.begin(), ms.end());
    medians.push_back(ms[ms.size() / 2]);
    std::printf("| %s | %.1f ms | %.1f ms | %.1f ms |\n", program.name, ms.front(), medians.back(),
                ms.back());
  }
  std::printf("tavek's median is %.2f times the bare window's\n", medians[1] / medians[0]);
  if (medians.size() > 2) {
    std::printf("the other tavek's is %.2f times the bare window's; tavek's is %.2f times its\n",
                medians[2] / medians[0], medians[1] / medians[2]);
  }
  XCloseDisplay(display);
  return 0;
}
