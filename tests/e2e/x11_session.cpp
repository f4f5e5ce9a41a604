/*
 * Runs programs in the background and looks at their windows over X11, so that a test can drive a
 * real program on a display of its own. A Child holds one process id from start() until its exit
 * status is collected, and Xvfb keeps its server in such a Child, so the server lives as long as
 * the Xvfb object. Xvfb::start() must succeed before display() holds a name for an X11Client to
 * open. find_window() then gives the id that the client's other window calls take.
 */
#if defined(TAVEK_HAVE_SDL) && defined(TAVEK_HAVE_X11)
#include "e2e/x11_session.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>

extern char** environ;

namespace tavek::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The map leaves one entry per name, so a change replaces the inherited value instead of adding a
// second one. Each change must contain an '='. "LANG=C" sets LANG, while "LANG=" has an empty
// value and erases it.
std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::size_t eq = text.find('=');
    if (eq != std::string::npos) env[text.substr(0, eq)] = text.substr(eq + 1);
  }
  for (const std::string& change : changes) {
    const std::size_t eq = change.find('=');
    const std::string name = change.substr(0, eq), value = change.substr(eq + 1);
    if (value.empty()) {
      env.erase(name);
    } else {
      env[name] = value;
    }
  }
  std::vector<std::string> out;
  out.reserve(env.size());
  for (const auto& [name, value] : env) out.push_back(name + "=" += value);
  return out;
}

// The pointers lead into the strings of `texts`, which must stay alive and unchanged while they
// are used. The null at the end is how posix_spawnp finds the end of both lists.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// Xlib's default handler ends the process on an X error. A window can vanish between being listed
// and being asked about, so errors are dropped here and the failing call's own result tells the
// caller.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// `args` must hold at least the program's name, since argv_p[0] is what gets looked up.
bool Child::start(const std::vector<std::string>& args, const std::filesystem::path& folder,
                  const std::vector<std::string>& env_changes, const std::filesystem::path& log) {
  std::vector<std::string> argv = args;
  std::vector<std::string> envp = changed_environment(env_changes);
  std::vector<char*> argv_p = pointers(argv), envp_p = pointers(envp);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added. The log is opened before the
  // change of folder, so a relative log path is taken from this process's folder. Descriptor 2
  // copies 1 only once 1 is the log, and O_APPEND lets several programs share one log.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const int result =
      posix_spawnp(&m_pid, argv_p[0], &actions, nullptr, argv_p.data(), envp_p.data());
  posix_spawn_file_actions_destroy(&actions);
  // After a failed spawn the id is unspecified, and the destructor must not signal it.
  if (result != 0) m_pid = -1;
  return m_pid > 0;
}

Child::~Child() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  // The program gets five seconds to end by itself after SIGTERM. SIGKILL cannot be caught, so the
  // blocking waitpid after it only collects the ended process.
  if (!wait_for_exit(5.0)) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
}

std::optional<int> Child::wait_for_exit(double seconds) {
  if (m_pid <= 0) return std::nullopt;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    // WNOHANG returns at once, so the loop looks every 20 ms. The look comes before the deadline
    // check, so even a wait of 0 seconds notices a program that has ended.
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
      // The system may reuse the id once the status is collected; -1 keeps the destructor from
      // signalling a stranger. A second wait therefore gives nullopt.
      m_pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (Clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    // For "/bin:/usr/bin" the first colon is at 4, giving "/bin", and the search goes on from 5.
    // With no colon left, a length of npos takes the rest.
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    if (!dir.empty() && ::access((dir + "/" += program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Gives -1 if the program cannot start, is ended by a signal or runs over 60 seconds. In the last
// case the Child's destructor ends it on return.
int run_to_end(const std::vector<std::string>& args, const std::filesystem::path& folder,
               const std::vector<std::string>& env_changes, const std::filesystem::path& log) {
  Child child;
  if (!child.start(args, folder, env_changes, log)) return -1;
  return child.wait_for_exit(60.0).value_or(-1);
}

bool Xvfb::start(const std::filesystem::path& log) {
  // Xvfb picks a free display itself and writes its number to the pipe.
  int fds[2];
  if (::pipe(fds) != 0) return false;
  // The server inherits the pipe's write end under the same descriptor number, so that number can
  // go on its command line. With -noreset it keeps its state when the last client disconnects.
  const bool started = m_server.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                       "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                      ".", {}, log);
  ::close(fds[1]);
  if (!started) {
    ::close(fds[0]);
    return false;
  }
  std::string number;
  pollfd waiting{fds[0], POLLIN, 0};
  const auto until = Clock::now() + std::chrono::seconds(15);
  while (Clock::now() < until && ::poll(&waiting, 1, 200) >= 0) {
    // POLLHUP means the write end is closed, which can be noticed because this process has closed
    // its own copy. The read then returns 0 and ends the loop early if the server dies.
    if (!(waiting.revents & (POLLIN | POLLHUP))) continue;
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) return false;
  // A server that writes "99" and a newline gives ":99".
  m_display = ":" + number;
  return true;
}

X11Client::X11Client(const std::string& display) {
  // The handler holds for the whole process, not just this connection.
  XSetErrorHandler(ignore_x_errors);
  // This is null when the display cannot be opened. Check connected() before the calls below,
  // which hand the pointer to Xlib as it is.
  m_display = XOpenDisplay(display.c_str());
}

X11Client::~X11Client() {
  if (m_display) XCloseDisplay(m_display);
}

std::optional<unsigned long> X11Client::find_window(const std::string& title, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<unsigned long> found;
    // Only direct children of the root are looked at, so a window inside another window's frame is
    // not found.
    if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(m_display, children[i], &name) && name) {
          // A window can carry its title before it is shown; waiting for IsViewable means a
          // capture does not come too early.
          if (title == name && XGetWindowAttributes(m_display, children[i], &attributes) &&
              attributes.map_state == IsViewable) {
            found = children[i];
          }
          XFree(name);
        }
      }
      if (children) XFree(children);
    }
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

bool X11Client::window_size(unsigned long window, int& w, int& h) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(m_display, window, &attributes)) return false;
  w = attributes.width;
  h = attributes.height;
  return true;
}

std::string X11Client::title(unsigned long window) {
  char* name = nullptr;
  if (!XFetchName(m_display, window, &name) || !name) return "";
  std::string text = name;
  XFree(name);
  return text;
}

std::vector<Rgb8> X11Client::icon(unsigned long window, int& w, int& h) {
  const Atom property = XInternAtom(m_display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<Rgb8> pixels;
  // Each 32-bit item of the property comes as a long: width, height, then
  // the ARGB pixels row by row.
  if (XGetWindowProperty(m_display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type,
                         &format, &items, &left, &data) == Success &&
      data && format == 32 && items >= 2) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    w = static_cast<int>(values[0]);
    h = static_cast<int>(values[1]);
    const std::size_t count = static_cast<std::size_t>(w) * h;
    // Stopping at w * h leaves out any further icons in the property; the check against `items`
    // covers one cut short.
    for (std::size_t i = 0; i < count && i + 2 < items; ++i) {
      // The casts keep the low eight bits, dropping alpha: 0xFF102030 gives 0x10, 0x20 and 0x30.
      const unsigned long argb = values[i + 2];
      pixels.push_back({static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                        static_cast<std::uint8_t>(argb)});
    }
  }
  if (data) XFree(data);
  return pixels;
}

std::vector<Rgb8> X11Client::capture(unsigned long window, int& w, int& h) {
  if (!window_size(window, w, h)) return {};
  XImage* image = XGetImage(m_display, window, 0, 0, w, h, AllPlanes, ZPixmap);
  if (!image) return {};
  // Shifts the mask down to bit 0 and scales the value to 0..255. Mask 0xF800 becomes 31 with a
  // shift of 11, so a full 31 gives 255 and 16 gives 131. An empty mask gives 0.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<std::uint8_t>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
  };
  std::vector<Rgb8> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      pixels[static_cast<std::size_t>(y) * w + x] = {channel(pixel, image->red_mask),
                                                     channel(pixel, image->green_mask),
                                                     channel(pixel, image->blue_mask)};
    }
  }
  XDestroyImage(image);
  return pixels;
}

void X11Client::close_window(unsigned long window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, which decides
  // itself whether to close.
  XSendEvent(m_display, window, False, NoEventMask, &event);
  // Xlib buffers requests, and no call here waits for a reply, so without the flush the message
  // could stay unsent.
  XFlush(m_display);
}

}  // namespace tavek::testing
#endif
