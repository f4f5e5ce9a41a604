#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/frame_pacer.hpp"
#include "platform/script_player.hpp"
#include "platform/sdl/drawing_path.hpp"
#include "platform/sdl/no_window_reason.hpp"
#include "platform/sdl/quiet_stderr.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_gl_question.hpp"
#include "platform/sdl/sdl_key_map.hpp"
#include "platform/sdl/sdl_speaker.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/sdl_x11_window.hpp"
#include "platform/wall_clock.hpp"

namespace tavek {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTitleMessageSeconds = 3.0;
// How long the window waits for a child to say what OpenGL it would get.
constexpr double kGlQuestionSeconds = 3.0;

// Owns SDL's video subsystem for as long as the platform lives; a copy would
// end it twice.
class SdlVideo {
 public:
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  SdlVideo(SdlVideo&& other) noexcept : m_up(std::exchange(other.m_up, false)) {}
  SdlVideo& operator=(SdlVideo&&) = delete;
  ~SdlVideo() {
    if (m_up) SDL_Quit();
  }

  bool start() {
    m_up = SDL_Init(SDL_INIT_VIDEO) == 0;
    return m_up;
  }
  bool up() const { return m_up; }

 private:
  bool m_up = false;
};

class SdlPlatform : public Platform {
 public:
  SdlPlatform(const WindowSettings& settings, std::ostream& err);

  bool open(std::ostream& err);

  void present(const Frame& frame) override;
  void take_keys(KeyBuffer& buffer) override;
  void forget_typed_keys() override;
  double time_of_day_s() override;
  double monotonic_s() override;
  void start_tone(double frequency_hz, double duration_s) override;
  void idle() override;
  void wait_frame() override;

 private:
  DrawingPath drawing_path(GlQuestion& question, bool graphics_device) const;
  void take_queued_events();
  void wait_for_events(double until_s);
  void handle(const SDL_Event& event);
  void handle_key_down(const SDL_KeyboardEvent& key);
  void end_if_closed() const;
  bool screen_to_show() const;
  void show(double now_s);
  void sleep_until(double until_s);
  void save_screenshot_now();
  void keep_title(double now_s);
  // The platform's own reading of its clock; the game's readings go through
  // time_of_day_s() and monotonic_s(), which note that it looked.
  double now_s() const;

  SdlVideo m_video;
  WindowSettings m_settings;
  std::ostream& m_err;
  SdlWindow m_window;
  std::unique_ptr<SdlSpeaker> m_speaker;
  ScriptPlayer m_script;

  Clock::time_point m_start = Clock::now();
  double m_start_clock_s = 0.0;
  FramePacer m_pacer;

  const Pixels* m_pixels = nullptr;
  const Palette* m_palette = nullptr;
  std::uint64_t m_version = 0;
  std::uint64_t m_shown_version = 0;
  bool m_shown_any = false;
  bool m_window_changed = true;

  double m_title_until_s = -1.0;
  std::vector<std::uint8_t> m_arrived;
  bool m_looked = false;  // the game looked at the keyboard since its last idle()
  bool m_closed = false;
};

SdlPlatform::SdlPlatform(const WindowSettings& settings, std::ostream& err)
    : m_settings(settings), m_err(err), m_script(settings.script, settings.shot_dir) {
  m_start_clock_s = settings.clock_s.value_or(local_time_of_day_s());
  m_pacer = FramePacer(m_start_clock_s);
}

// SDL falls back on drivers that draw nowhere when there is no display; a
// window nobody can see is no window, unless someone asked for that driver.
bool shows_nothing(const char* driver) {
  const std::string name = driver ? driver : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && name == asked) return false;
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

std::string_view environment(const char* name) {
  const char* value = SDL_getenv(name);
  return value ? value : "";
}

bool SdlPlatform::open(std::ostream& err) {
  std::string reason, error;
  {
    // The display libraries that SDL tries write complaints of their own.
    const QuietStderr quiet;
    // A child asks OpenGL while this process opens its window, before SDL
    // starts here.
    GlQuestion question;
#ifdef _WIN32
    // Windows draws through Direct3D, SDL's first renderer there; nothing
    // need be asked.
    const bool graphics_device = true;
#else
    const bool graphics_device = has_graphics_device("/dev");
    if (needs_gl_renderer_name(environment(SDL_HINT_RENDER_DRIVER), graphics_device)) {
      question.ask();
    }
#endif
    forgive_events_sent_to_closed_windows();
    m_video.start();
    if (!m_video.up() || shows_nothing(SDL_GetCurrentVideoDriver())) {
      reason = no_window_reason(environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                                m_video.up() ? "" : SDL_GetError());
    } else if (!m_window.open(m_settings.aspect, m_settings.fullscreen, m_settings.scale,
                              drawing_path(question, graphics_device), error)) {
      if (error.empty()) error = "cannot open a window";
    }
  }
  if (!reason.empty()) {
    err << "tavek: cannot open a window (" << reason << ").\n"
        << "Run it with --headless, or under Xvfb: xvfb-run -s \"-screen 0 1280x1024x24\" tavek\n";
    return false;
  }
  if (!error.empty()) {
    err << "tavek: " << error << "\n";
    return false;
  }
  // No black screen first: the game's first picture follows within a
  // millisecond or two, and drawing a whole window of black before it would
  // cost as much again as the picture, on the way to the first thing the
  // player sees.
  SDL_StartTextInput();
  m_speaker = std::make_unique<SdlSpeaker>(m_settings.volume, m_settings.mute, err);
  m_start = Clock::now();
  return true;
}

void SdlPlatform::present(const Frame& frame) {
  m_pixels = &frame.pixels;
  m_palette = &frame.palette;
  m_version = frame.version;
}

void SdlPlatform::take_keys(KeyBuffer& buffer) {
  // The events that the last wait took from the display; asking the display
  // again is the wait's job, once a pass.
  take_queued_events();
  end_if_closed();
  buffer.insert(buffer.end(), m_arrived.begin(), m_arrived.end());
  m_arrived.clear();
  m_looked = true;
  if (!m_script.used_up()) {
    const auto now_us = static_cast<std::int64_t>(now_s() * 1e6);
    if (m_pixels) {
      const Frame shown{*m_pixels, *m_palette, m_version};
      m_script.run_due_steps(buffer, now_us, &shown);
    } else {
      m_script.run_due_steps(buffer, now_us, nullptr);
    }
  }
}

void SdlPlatform::forget_typed_keys() {
  take_queued_events();
  end_if_closed();
  m_arrived.clear();
}

double SdlPlatform::time_of_day_s() {
  m_pacer.clock_read();
  return std::fmod(m_start_clock_s + now_s(), kSecondsPerDay);
}

double SdlPlatform::monotonic_s() {
  m_pacer.clock_read();
  return now_s();
}

double SdlPlatform::now_s() const {
  return std::chrono::duration<double>(Clock::now() - m_start).count();
}

void SdlPlatform::start_tone(double frequency_hz, double duration_s) {
  const double at_s = now_s();
  m_speaker->start_tone(frequency_hz, duration_s, at_s);
  m_pacer.tone_started(at_s, duration_s);
}

void SdlPlatform::idle() {
  take_queued_events();
  end_if_closed();
  double at_s = now_s();
  keep_title(at_s);
  m_speaker->rest(at_s);
  if (screen_to_show() && m_pacer.show_due(at_s)) show(at_s);

  // Wait for the next event, but no longer than until the next thing the game
  // could see change: a clock tick if it reads the clock, a frame due, the
  // end of a tone, the key script's next step. The title's message and the
  // sound device's rest are the window's own, and timed too. With none of
  // those due, only an event ends the wait.
  at_s = now_s();
  double until_s = m_pacer.idle_until_s(at_s, screen_to_show());
  if (!m_script.used_up() && m_script.due_us() > at_s * 1e6) {
    until_s = std::min(until_s, m_script.due_us() / 1e6);
  }
  if (m_title_until_s >= 0.0) until_s = std::min(until_s, m_title_until_s);
  until_s = std::min(until_s, m_speaker->rest_due_s());
  // A key that came after the game's last look, before this wait, is one it
  // is waiting for: the next pass reads it.
  if (m_looked && !m_arrived.empty()) until_s = at_s;
  m_looked = false;
  wait_for_events(until_s);
  end_if_closed();
}

void SdlPlatform::wait_frame() {
  take_queued_events();
  end_if_closed();
  const double at_s = now_s();
  const double frame_end_s = m_pacer.frame_end_s(at_s);
  keep_title(at_s);
  // An unchanged screen is already in the window; showing it again would cost
  // a whole frame's drawing for nothing.
  if (screen_to_show()) show(at_s);
  sleep_until(frame_end_s);
  end_if_closed();
}

// Asks the display once: SDL's wait reads what the display has sent, and
// sleeps on its connection until something comes or the time is up, if
// there is a time.
void SdlPlatform::wait_for_events(double until_s) {
  SDL_Event event;
  if (std::isinf(until_s)) {
    if (SDL_WaitEvent(&event)) handle(event);
  } else {
    const int ms = static_cast<int>(std::ceil((until_s - now_s()) * 1000.0));
    if (SDL_WaitEventTimeout(&event, std::max(ms, 0))) handle(event);
  }
  take_queued_events();
}

void SdlPlatform::sleep_until(double until_s) {
  for (;;) {
    const double left_s = until_s - now_s();
    if (left_s <= 0.0) return;
    const int ms = static_cast<int>(left_s * 1000.0);
    if (ms >= 1) {
      wait_for_events(now_s() + ms / 1000.0);
      continue;
    }
    std::this_thread::sleep_until(m_start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(until_s)));
  }
}

bool SdlPlatform::screen_to_show() const {
  return m_pixels && (m_window_changed || !m_shown_any || m_version != m_shown_version);
}

void SdlPlatform::show(double now_s) {
  if (!m_pixels) return;
  m_window.draw(Frame{*m_pixels, *m_palette, m_version}, m_window_changed);
  m_shown_version = m_version;
  m_shown_any = true;
  m_window_changed = false;
  m_pacer.shown(now_s);
}

// The events SDL has already read from the display, without asking it again.
void SdlPlatform::take_queued_events() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

DrawingPath SdlPlatform::drawing_path(GlQuestion& question, bool graphics_device) const {
  const std::string_view asked = environment(SDL_HINT_RENDER_DRIVER);
#ifdef _WIN32
  (void)question;
  if (asked.empty()) return DrawingPath::kRenderer;
  return choose_drawing_path(asked, graphics_device, "");
#endif
  const std::string gl = needs_gl_renderer_name(asked, graphics_device)
                             ? question.answer(kGlQuestionSeconds)
                             : std::string();
  return choose_drawing_path(asked, graphics_device, gl);
}

void SdlPlatform::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      m_closed = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          m_window_changed = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      m_window_changed = true;
      break;
    case SDL_KEYDOWN:
      handle_key_down(event.key);
      break;
    case SDL_TEXTINPUT: {
      const std::vector<std::uint8_t> bytes = text_input_bytes(event.text.text);
      m_arrived.insert(m_arrived.end(), bytes.begin(), bytes.end());
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::handle_key_down(const SDL_KeyboardEvent& key) {
  const KeyPress press{key.keysym.scancode, key.keysym.sym, key.keysym.mod};
  switch (window_key(press)) {
    case WindowKey::ToggleFullScreen:
      if (!key.repeat) m_window.toggle_full_screen();
      m_window_changed = true;
      return;
    case WindowKey::Screenshot:
      if (!key.repeat) save_screenshot_now();
      return;
    case WindowKey::None:
      break;
  }
  const std::vector<std::uint8_t> bytes = key_down_bytes(press);
  m_arrived.insert(m_arrived.end(), bytes.begin(), bytes.end());
}

void SdlPlatform::save_screenshot_now() {
  if (!m_pixels) return;
  std::string error;
  const std::optional<std::filesystem::path> path = save_screenshot(
      Frame{*m_pixels, *m_palette, m_version}, m_settings.aspect, m_settings.screenshot_dir, error);
  if (!path) {
    m_err << "tavek: " << error << "\n";
    m_window.set_title("tavek - no screenshot: " + error);
  } else {
    m_window.set_title("tavek - saved " + path->string());
  }
  m_title_until_s = now_s() + kTitleMessageSeconds;
}

void SdlPlatform::keep_title(double now_s) {
  if (m_title_until_s >= 0.0 && now_s >= m_title_until_s) {
    m_window.set_title("tavek");
    m_title_until_s = -1.0;
  }
}

void SdlPlatform::end_if_closed() const {
  if (m_closed) throw ProgramEnd{0};
}

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(const WindowSettings& settings, std::ostream& err) {
  auto platform = std::make_unique<SdlPlatform>(settings, err);
  if (!platform->open(err)) return nullptr;
  return platform;
}

}  // namespace tavek
