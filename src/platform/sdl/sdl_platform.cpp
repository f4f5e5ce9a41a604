#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/script_player.hpp"
#include "platform/sdl/key_map.hpp"
#include "platform/sdl/no_window_reason.hpp"
#include "platform/sdl/quiet_stderr.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_speaker.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/x11_window.hpp"
#include "platform/wall_clock.hpp"

namespace tavek {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 70.0;
constexpr double kLongestWaitSeconds = 0.010;
constexpr double kTitleMessageSeconds = 3.0;

// Owns SDL's video subsystem for as long as the platform lives.
struct SdlVideo {
  bool up = false;
  ~SdlVideo() {
    if (up) SDL_Quit();
  }
};

class SdlPlatform : public Platform {
 public:
  SdlPlatform(const WindowSettings& settings, std::ostream& err);

  bool open(std::ostream& err);

  void present(const Frame& frame) override;
  void take_keys(KeyBuffer& buffer) override;
  double time_of_day_s() override;
  double monotonic_s() override;
  void start_tone(double frequency_hz, double duration_s) override;
  void idle() override;
  void wait_frame() override;

 private:
  void pump_events();
  void handle(const SDL_Event& event);
  void handle_key_down(const SDL_KeyboardEvent& key);
  void end_if_closed() const;
  bool screen_to_show() const;
  void show(double now_s);
  void sleep_until(double until_s);
  double next_tick_s(double now_s) const;
  void save_screenshot_now();
  void keep_title(double now_s);

  SdlVideo m_video;
  WindowSettings m_settings;
  std::ostream& m_err;
  SdlWindow m_window;
  std::unique_ptr<SdlSpeaker> m_speaker;
  ScriptPlayer m_script;

  Clock::time_point m_start = Clock::now();
  double m_start_clock_s = 0.0;

  const Pixels* m_pixels = nullptr;
  const Palette* m_palette = nullptr;
  std::uint64_t m_version = 0;
  std::uint64_t m_shown_version = 0;
  bool m_shown_any = false;
  bool m_window_changed = true;
  double m_next_show_s = 0.0;

  bool m_frames_anchored = false;
  double m_frame_anchor_s = 0.0;
  std::int64_t m_frame_count = 0;

  double m_tone_end_s = 0.0;
  double m_title_until_s = -1.0;
  std::vector<std::uint8_t> m_arrived;
  bool m_closed = false;
};

SdlPlatform::SdlPlatform(const WindowSettings& settings, std::ostream& err)
    : m_settings(settings), m_err(err), m_script(settings.script, settings.shot_dir) {
  m_start_clock_s = settings.clock_s.value_or(local_time_of_day_s());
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
    forgive_events_sent_to_closed_windows();
    m_video.up = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!m_video.up || shows_nothing(SDL_GetCurrentVideoDriver())) {
      reason = no_window_reason(environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                                m_video.up ? "" : SDL_GetError());
    } else if (!m_window.open(m_settings.aspect, m_settings.fullscreen, m_settings.scale, error)) {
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
  // A first black screen, so that the window never shows garbage and the
  // drawing path is warmed up before the game's first frame counts.
  // Every pixel is colour 0 of an all-black palette.
  static const Pixels kBlank{};
  static const Palette kBlack{};
  m_window.draw(Frame{kBlank, kBlack, 0});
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
  pump_events();
  end_if_closed();
  buffer.insert(buffer.end(), m_arrived.begin(), m_arrived.end());
  m_arrived.clear();
  if (!m_script.used_up()) {
    const auto now_us = static_cast<std::int64_t>(monotonic_s() * 1e6);
    if (m_pixels) {
      const Frame shown{*m_pixels, *m_palette, m_version};
      m_script.run_due_steps(buffer, now_us, &shown);
    } else {
      m_script.run_due_steps(buffer, now_us, nullptr);
    }
  }
}

double SdlPlatform::time_of_day_s() {
  return std::fmod(m_start_clock_s + monotonic_s(), kSecondsPerDay);
}

double SdlPlatform::monotonic_s() {
  return std::chrono::duration<double>(Clock::now() - m_start).count();
}

void SdlPlatform::start_tone(double frequency_hz, double duration_s) {
  const double now_s = monotonic_s();
  m_speaker->start_tone(frequency_hz, duration_s, now_s);
  m_tone_end_s = now_s + duration_s;
}

void SdlPlatform::idle() {
  pump_events();
  end_if_closed();
  double now_s = monotonic_s();
  keep_title(now_s);
  if (screen_to_show() && now_s >= m_next_show_s) show(now_s);

  // Wait for the next event, but no longer than until the next thing the game
  // could see change: a clock tick, a frame due, the end of a tone.
  now_s = monotonic_s();
  double until_s = std::min(now_s + kLongestWaitSeconds, next_tick_s(now_s));
  if (screen_to_show()) until_s = std::min(until_s, m_next_show_s);
  if (m_tone_end_s > now_s) until_s = std::min(until_s, m_tone_end_s);
  if (!m_script.used_up() && m_script.due_us() > now_s * 1e6) {
    until_s = std::min(until_s, m_script.due_us() / 1e6);
  }
  const int ms = static_cast<int>(std::ceil((until_s - now_s) * 1000.0));
  SDL_Event event;
  if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) handle(event);
  pump_events();
  end_if_closed();
}

void SdlPlatform::wait_frame() {
  pump_events();
  end_if_closed();
  double now_s = monotonic_s();
  // Frames fall on an absolute schedule; a caller late by more than a frame
  // starts a new one rather than racing to catch up.
  const double expected_s = m_frame_anchor_s + m_frame_count * kFrameSeconds;
  if (!m_frames_anchored || now_s - expected_s > kFrameSeconds) {
    m_frames_anchored = true;
    m_frame_anchor_s = now_s;
    m_frame_count = 0;
  }
  keep_title(now_s);
  // An unchanged screen is already in the window; showing it again would cost
  // a whole frame's drawing for nothing.
  if (screen_to_show()) show(now_s);
  ++m_frame_count;
  sleep_until(m_frame_anchor_s + m_frame_count * kFrameSeconds);
  end_if_closed();
}

void SdlPlatform::sleep_until(double until_s) {
  for (;;) {
    const double left_s = until_s - monotonic_s();
    if (left_s <= 0.0) return;
    const int ms = static_cast<int>(left_s * 1000.0);
    SDL_Event event;
    if (ms >= 1) {
      if (SDL_WaitEventTimeout(&event, ms)) handle(event);
      continue;
    }
    std::this_thread::sleep_until(m_start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(until_s)));
  }
}

double SdlPlatform::next_tick_s(double now_s) const {
  const double ticks = std::floor((m_start_clock_s + now_s) * kTicksPerSecond) + 1.0;
  return ticks / kTicksPerSecond - m_start_clock_s;
}

bool SdlPlatform::screen_to_show() const {
  return m_pixels && (m_window_changed || !m_shown_any || m_version != m_shown_version);
}

void SdlPlatform::show(double now_s) {
  if (!m_pixels) return;
  m_window.draw(Frame{*m_pixels, *m_palette, m_version});
  m_shown_version = m_version;
  m_shown_any = true;
  m_window_changed = false;
  // The next change is shown a frame later at the earliest; a little slack
  // keeps a screen that changes every frame from missing one.
  m_next_show_s = now_s + kFrameSeconds * 0.9;
}

void SdlPlatform::pump_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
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
  m_title_until_s = monotonic_s() + kTitleMessageSeconds;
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
