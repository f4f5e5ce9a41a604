#pragma once
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Xlib's own name for its display, declared here so that only the session's
// file includes Xlib.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier)

namespace tavek::testing {

// A program started in the background, ended when this goes.
class Child {
 public:
  Child() = default;
  // Starts `args` in `folder` with `env_changes` ("NAME=value", or "NAME=" to
  // remove) applied to this process's environment. Output goes to `log`.
  bool start(const std::vector<std::string>& args, const std::filesystem::path& folder,
             const std::vector<std::string>& env_changes, const std::filesystem::path& log);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return m_pid; }
  // The exit status once it has ended within `seconds`; nullopt otherwise.
  // -1 for a program ended by a signal.
  std::optional<int> wait_for_exit(double seconds);

 private:
  pid_t m_pid = -1;
};

// Whether a program is on the PATH.
bool on_path(const std::string& program);

// Runs a program to its end and returns its exit status.
int run_to_end(const std::vector<std::string>& args, const std::filesystem::path& folder,
               const std::vector<std::string>& env_changes, const std::filesystem::path& log);

// An X server of its own: Xvfb on a display number it picks itself.
class Xvfb {
 public:
  bool start(const std::filesystem::path& log);
  const std::string& display() const { return m_display; }

 private:
  Child m_server;
  std::string m_display;
};

struct Rgb8 {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// A connection to a display, to find, look at and close windows as a player
// and a window manager would.
class X11Client {
 public:
  explicit X11Client(const std::string& display);
  ~X11Client();
  X11Client(const X11Client&) = delete;
  X11Client& operator=(const X11Client&) = delete;

  bool connected() const { return m_display != nullptr; }
  // The first top-level window with this title, waiting up to `seconds`.
  std::optional<unsigned long> find_window(const std::string& title, double seconds);
  bool window_size(unsigned long window, int& w, int& h);
  // The window's title as the X server holds it; "" if it has none.
  std::string title(unsigned long window);
  // The first icon in the window's _NET_WM_ICON; empty if it has none.
  std::vector<Rgb8> icon(unsigned long window, int& w, int& h);
  // The window's pixels, row after row; empty if it cannot be read.
  std::vector<Rgb8> capture(unsigned long window, int& w, int& h);
  // Asks the window to close, as the close button of its frame does.
  void close_window(unsigned long window);

 private:
  ::_XDisplay* m_display = nullptr;
};

}  // namespace tavek::testing
