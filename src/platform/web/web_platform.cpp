#include "platform/web/web_platform.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>

#include "platform/code_page.hpp"
#include "platform/frame_pacer.hpp"
#include "platform/wall_clock.hpp"
#include "platform/web/key_map.hpp"
#include "platform/web/save_mirror.hpp"

namespace tavek {
namespace {

// The loudest the speaker gets, at volume 100, as in the window.
constexpr double kFullVolume = 0.4;

// Keys that arrived from the page and that the game has not taken yet. The
// page hands them over between the game's waits, never during a pass.
std::deque<std::uint8_t>& arrived_keys() {
  static std::deque<std::uint8_t> keys;
  return keys;
}

// The page's side: web/page.js holds these.
EM_JS(void, page_draw, (const std::uint8_t* rgba, int bytes),
      { Module.tavekPage.draw(HEAPU8.subarray(rgba, rgba + bytes)); });
EM_JS(void, page_tone, (double frequency_hz, double duration_s, double volume),
      { Module.tavekPage.tone(frequency_hz, duration_s, volume); });
EM_JS(void, page_write_save, (), { Module.tavekPage.writeSave(); });
EM_JS(void, page_keys_unread, (int unread), { Module.tavekPage.keysUnread(unread); });
EM_JS(void, page_await, (int input), { Module.tavekPage.await(input); });
// The screen's text rows, in UTF-8 and ended by line breaks, and the row a
// menu's cursor points at (1 to 25, 0 for none).
EM_JS(void, page_text, (const char* rows, int pointed_row),
      { Module.tavekPage.text(UTF8ToString(rows), pointed_row); });
// Gives the page its turn for `ms` milliseconds, or until a key for the game
// comes if `until_key`; with `ms` below 0, until a key alone.
EM_ASYNC_JS(void, page_wait, (int ms, int until_key),
            { await Module.tavekPage.wait(ms, until_key != 0); });

enum class Wake { kOnTime, kOnKey };

class WebPlatform : public Platform {
 public:
  explicit WebPlatform(const WindowSettings& settings);

  void present(const Frame& frame) override;
  void take_keys(KeyBuffer& buffer) override;
  void forget_typed_keys() override;
  double time_of_day_s() override;
  double monotonic_s() override;
  void start_tone(double frequency_hz, double duration_s) override;
  void idle() override;
  void wait_frame() override;
  void await(Awaited input) override { page_await(static_cast<int>(input)); }

 private:
  bool screen_to_show() const { return m_pixels && m_version != m_shown_version; }
  // The platform's own reading of its clock; the game's readings go through
  // time_of_day_s() and monotonic_s(), which note that it looked.
  double now_s() const { return (emscripten_get_now() - m_start_ms) / 1000.0; }
  void show(double now_s);
  void show_text();
  void keep_saves();
  void yield_until(double until_s, Wake wake);

  double m_start_ms = emscripten_get_now();
  double m_start_clock_s = 0.0;
  FramePacer m_pacer;
  double m_volume = 0.0;
  SaveMirror m_saves;

  const Pixels* m_pixels = nullptr;
  const Palette* m_palette = nullptr;
  const ScreenText* m_text = nullptr;
  std::uint64_t m_shown_text_version = ~std::uint64_t{0};
  std::uint64_t m_version = 0;
  std::uint64_t m_shown_version = ~std::uint64_t{0};
  bool m_looked = false;  // the game looked at the keyboard since its last idle()
  std::array<std::uint8_t, kScreenBytes * 4> m_rgba{};
};

WebPlatform::WebPlatform(const WindowSettings& settings)
    : m_start_clock_s(settings.clock_s.value_or(local_time_of_day_s())),
      m_pacer(m_start_clock_s),
      m_volume(settings.mute ? 0.0 : kFullVolume * std::clamp(settings.volume, 0, 100) / 100.0),
      m_saves(settings.game_dir, kWebSaveDir) {
  // A game started again after the last one ended begins with no keys of it.
  arrived_keys().clear();
  m_saves.restore();
}

void WebPlatform::present(const Frame& frame) {
  m_pixels = &frame.pixels;
  m_palette = &frame.palette;
  m_version = frame.version;
  m_text = frame.text;
}

void WebPlatform::take_keys(KeyBuffer& buffer) {
  std::deque<std::uint8_t>& keys = arrived_keys();
  buffer.insert(buffer.end(), keys.begin(), keys.end());
  keys.clear();
  m_looked = true;
  // The page can tell when the game has read every key it was given, and
  // so can a player's script on the page.
  page_keys_unread(static_cast<int>(buffer.size()));
}

void WebPlatform::forget_typed_keys() {
  arrived_keys().clear();
  page_keys_unread(0);  // the game's own buffer was emptied first
}

double WebPlatform::time_of_day_s() {
  m_pacer.clock_read();
  return std::fmod(m_start_clock_s + now_s(), kSecondsPerDay);
}

double WebPlatform::monotonic_s() {
  m_pacer.clock_read();
  return now_s();
}

void WebPlatform::start_tone(double frequency_hz, double duration_s) {
  if (m_volume > 0.0) page_tone(frequency_hz, duration_s, m_volume);
  m_pacer.tone_started(now_s(), duration_s);
}

void WebPlatform::idle() {
  keep_saves();
  double at_s = now_s();
  if (screen_to_show() && m_pacer.show_due(at_s)) show(at_s);
  // Yield to the page until the next thing the game could see change: a key
  // (the page ends the wait when one comes), a clock tick if the game reads
  // the clock (in whole ticks only), a frame due, the end of a tone. Between
  // those a pass of the game would find what the last one found, so a game
  // that waits for a key and shows no clock is not woken until one comes.
  at_s = now_s();
  double until_s = m_pacer.idle_until_s(at_s, screen_to_show());
  // A key that came after the game's last look is one it is waiting for: the
  // next pass reads it.
  if (m_looked && !arrived_keys().empty()) until_s = at_s;
  m_looked = false;
  yield_until(until_s, Wake::kOnKey);
}

void WebPlatform::wait_frame() {
  keep_saves();
  const double at_s = now_s();
  const double frame_end_s = m_pacer.frame_end_s(at_s);
  if (screen_to_show()) show(at_s);
  yield_until(frame_end_s, Wake::kOnTime);
}

// Always gives the page its turn, even with nothing to wait for, so that no
// loop of the game can hold the tab. A key that comes during a frame's wait
// waits for the frame, as animations look at the keyboard once a frame.
void WebPlatform::yield_until(double until_s, Wake wake) {
  if (std::isinf(until_s) && wake == Wake::kOnKey) {
    page_wait(-1, 1);
    return;
  }
  const double left_ms = (until_s - now_s()) * 1000.0;
  page_wait(static_cast<int>(std::max(0.0, std::ceil(left_ms))), wake == Wake::kOnKey ? 1 : 0);
}

void WebPlatform::show(double now_s) {
  std::uint8_t* out = m_rgba.data();
  for (const std::uint8_t index : *m_pixels) {
    const Rgb6 c = (*m_palette)[index];
    *out++ = dac_to_8bit(c.r);
    *out++ = dac_to_8bit(c.g);
    *out++ = dac_to_8bit(c.b);
    *out++ = 255;
  }
  page_draw(m_rgba.data(), static_cast<int>(m_rgba.size()));
  m_shown_version = m_version;
  m_pacer.shown(now_s);
  show_text();
}

// The page keeps the words of the screen for a screen reader, sent with the
// picture they belong to and only when they changed.
void WebPlatform::show_text() {
  if (m_text == nullptr || m_text->version == m_shown_text_version) return;
  std::string rows;
  for (const auto& row : m_text->cells) {
    for (const std::uint8_t cell : row) append_utf8(rows, cp437_char(cell));
    rows.push_back('\n');
  }
  page_text(rows.c_str(), m_text->pointed_row);
  m_shown_text_version = m_text->version;
}

// The game replaces its score file with a rename and never tells anyone; the
// folder's time stamp says so, and a changed file goes to storage at once.
void WebPlatform::keep_saves() {
  if (m_saves.look()) page_write_save();
}

}  // namespace

std::unique_ptr<Platform> make_web_platform(const WindowSettings& settings, std::ostream&) {
  return std::make_unique<WebPlatform>(settings);
}

}  // namespace tavek

// Called by the page for every key going down while the game runs. Returns
// what the key was for, so the page can keep the browser from acting on the
// game's keys: 0 the browser's, 1 the game's, 2 full screen.
extern "C" EMSCRIPTEN_KEEPALIVE int tavek_key_down(const char* key, int ctrl, int alt, int meta) {
  const tavek::PageKeyBytes press =
      tavek::page_key_bytes(tavek::PageKey{key, ctrl != 0, alt != 0, meta != 0});
  std::deque<std::uint8_t>& keys = tavek::arrived_keys();
  keys.insert(keys.end(), press.bytes.begin(), press.bytes.end());
  return static_cast<int>(press.use);
}
