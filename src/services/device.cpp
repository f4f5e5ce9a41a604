/*
 * Carries the game's screen, keyboard, speaker and clock operations onto a framebuffer, a text
 * console and the platform. Drawing and text only change memory; the platform gets the picture
 * when a wait, a key read or a retrace presents the current frame. Keys travel the other way, from
 * the platform into one buffer that the reading methods empty from the front. Operations that the
 * lower layers refuse end in a fatal error naming the call.
 */
#include "services/device.hpp"

#include <cmath>

#include "formats/picture_file.hpp"
#include "formats/regular_file.hpp"
#include "platform/platform.hpp"
#include "services/clock_watch.hpp"
#include "services/errors.hpp"
#include "services/game_folder.hpp"
#include "services/number_format.hpp"
#include "services/palette.hpp"
#include "services/picture.hpp"

namespace tavek {
namespace {

// Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255.
std::uint8_t colour_byte(int colour) { return static_cast<std::uint8_t>(colour & 0xFF); }

}  // namespace

// The platform is held by reference and must outlive the device; the folder is moved in and owned.
Device::Device(Platform& platform, GameFolder folder)
    : m_platform(platform), m_folder(std::make_unique<GameFolder>(std::move(folder))) {}

// Defined here because the header only declares GameFolder, and unique_ptr needs the complete type
// to delete it.
Device::~Device() = default;

void Device::set_graphics_mode() {
  m_screen.fill(0);
  m_text.reset();
  // The fill bypasses the console, so its record of printed text has to be dropped separately or
  // frames would still report the old words.
  m_text.forget_all();
}

void Device::clear_screen() {
  m_screen.fill(0);
  m_text.home();
  m_text.forget_all();
}

void Device::set_text_colour(int colour) { m_text.set_colour(colour_byte(colour)); }

void Device::move_text_cursor(int row, int column) {
  if (!m_text.move_cursor(row, column)) {
    throw_fatal(fatal::kIllegalFunctionCall, "move_text_cursor to row " + std::to_string(row) +
                                                 ", column " + std::to_string(column));
  }
}

void Device::print_text(std::string_view text, LineEnd end) { m_text.print_text(text, end); }

void Device::print_at(int row, int column, std::string_view text, LineEnd end) {
  move_text_cursor(row, column);
  print_text(text, end);
}

void Device::print_number(int value, LineEnd end) { m_text.print_text(format_integer(value), end); }

void Device::print_number(float value, LineEnd end) { m_text.print_text(format_real(value), end); }

// Narrowed to float first, so a double prints with single precision.
void Device::print_number(double value, LineEnd end) {
  print_number(static_cast<float>(value), end);
}

void Device::draw_line(int x1, int y1, int x2, int y2, int colour) {
  tavek::draw_line(m_screen, x1, y1, x2, y2, colour_byte(colour));
}

void Device::draw_box(int x1, int y1, int x2, int y2, int colour) {
  tavek::draw_box(m_screen, x1, y1, x2, y2, colour_byte(colour));
}

void Device::fill_box(int x1, int y1, int x2, int y2, int colour) {
  tavek::fill_box(m_screen, x1, y1, x2, y2, colour_byte(colour));
  m_text.forget_box(x1, y1, x2, y2);
}

void Device::set_pixel(int x, int y, int colour) { m_screen.plot(x, y, colour_byte(colour)); }

int Device::get_pixel(int x, int y) const { return m_screen.at(x, y); }

void Device::flood_fill(int x, int y, int colour, int border) {
  tavek::flood_fill(m_screen, x, y, colour_byte(colour), colour_byte(border));
}

// Only a negative radius is refused; one that rounds to 0 still draws.
void Device::draw_circle(int cx, int cy, double radius, int colour, double aspect) {
  if (!tavek::draw_circle(m_screen, cx, cy, radius, colour_byte(colour), aspect)) {
    throw_fatal(fatal::kIllegalFunctionCall, "draw_circle with radius " + std::to_string(radius));
  }
}

// The corners may come in either order. On failure the sprite keeps its old contents.
void Device::grab_sprite(int x1, int y1, int x2, int y2, Sprite& sprite) {
  if (!tavek::grab_sprite(m_screen, x1, y1, x2, y2, sprite)) {
    throw_fatal(fatal::kIllegalFunctionCall, "grab_sprite off the screen");
  }
}

// The sprite must be non-empty and fit wholly on the screen: one 20 pixels wide may stand at x =
// 300, but at 301 it would end on column 320 and throws.
void Device::put_sprite(int x, int y, const Sprite& sprite, PixelAction action) {
  if (!tavek::put_sprite(m_screen, x, y, sprite, action)) {
    throw_fatal(fatal::kIllegalFunctionCall,
                "put_sprite at (" + std::to_string(x) + "," + std::to_string(y) + ")");
  }
}

void Device::load_picture(std::string_view name) {
  const std::string where = "load_picture \"" + std::string(name) + "\"";
  const std::optional<std::filesystem::path> path = m_folder->find(name);
  if (!path) throw_fatal(fatal::kFileNotFound, where + " " + m_folder->searched());
  // No picture holds more than a screen, so a file of any size costs no
  // more memory than one.
  std::string error;
  const std::optional<std::vector<std::uint8_t>> bytes =
      read_file_start(*path, kPictureHeaderBytes + kScreenBytes, &error);
  if (!bytes) throw_fatal(fatal::kBadFileMode, where + ": " + error);
  if (!load_picture_bytes(m_screen, *bytes)) throw_fatal(fatal::kBadFileMode, where);
  // The picture's rows hide whatever text stood on them.
  const auto picture_bytes = static_cast<int>(bytes->size()) - kPictureHeaderBytes;
  // The last row is rounded down from the last byte: 6400 bytes cover rows 0 to 19, 6401 also
  // touch row 20. Without the test, a file with no pixels would give (0 - 1) / 320 = 0 and wrongly
  // forget row 0.
  if (picture_bytes > 0)
    m_text.forget_box(0, 0, kScreenWidth - 1, (picture_bytes - 1) / kScreenWidth);
}

void Device::await(Awaited input) {
  // The platform hears of changes only, not of repeats.
  if (input == m_awaited) return;
  m_awaited = input;
  m_platform.await(input);
}

Key Device::poll_key() {
  look_at_keyboard();
  if (m_keys.empty()) {
    idle();
    return {};
  }
  Key key(1, static_cast<char>(m_keys.front()));
  m_keys.pop_front();
  // A zero byte announces an extended key. Its second byte is joined only if it is already in the
  // buffer.
  if (key[0] == 0 && !m_keys.empty()) {
    key += static_cast<char>(m_keys.front());
    m_keys.pop_front();
  }
  return key;
}

// Hands over one byte per call, so an extended key takes two calls, the zero byte first.
Key Device::wait_key() {
  for (;;) {
    look_at_keyboard();
    if (!m_keys.empty()) {
      Key key(1, static_cast<char>(m_keys.front()));
      m_keys.pop_front();
      return key;
    }
    idle();
  }
}

void Device::poll_any_key() {
  // Any key passes, even inside a round (its result box): the platform hears
  // so for the while.
  const Awaited before = m_awaited;
  await(Awaited::kAnyKey);
  while (poll_key().empty()) {
  }
  // Restores the earlier state, not a fixed one, so an AwaitedInput around this call still holds.
  await(before);
}

void Device::sleep_seconds(int seconds) {
  ClockWatch watch(clock_seconds());
  for (;;) {
    look_at_keyboard();
    if (!m_keys.empty()) return;  // the key stays for the next read
    // With zero or negative seconds there is no time limit and only a key ends the wait.
    if (seconds > 0 && watch.elapsed(clock_seconds()) >= seconds) return;
    idle();
  }
}

void Device::discard_keys() {
  // Fetches the keys still waiting at the platform, so that they are cleared too.
  look_at_keyboard();
  m_keys.clear();
}

void Device::forget_keys_typed_ahead() {
  m_keys.clear();
  m_platform.forget_typed_keys();
}

void Device::beep(double frequency_hz, double duration_ticks) {
  // A tone still sounding plays out first, so a run of beeps plays in turn.
  while (m_platform.monotonic_s() < m_tone_end_s) idle();
  const double duration_s = duration_ticks / kTicksPerSecond;
  m_platform.start_tone(frequency_hz, duration_s);
  // The call returns while the tone sounds; the next beep waits for this moment.
  m_tone_end_s = m_platform.monotonic_s() + duration_s;
}

float Device::clock_seconds() {
  // The time of day as the PC kept it: counted in whole clock ticks, read out
  // in hundredths of a second. The small allowance keeps a reading that falls
  // exactly on a tick from landing on the tick before through rounding.
  constexpr double kAllowance = 1e-6;
  const double ticks = std::floor(m_platform.time_of_day_s() * kTicksPerSecond + kAllowance);
  const double hundredths = std::floor(ticks * 100.0 / kTicksPerSecond + kAllowance);
  // A full day wraps to 0, the drop that ClockWatch takes for midnight. Late in the day floats
  // still lie 1/128 apart, fine enough for hundredths.
  return static_cast<float>(std::fmod(hundredths / 100.0, kSecondsPerDay));
}

// Never takes keys, so typing neither shortens the delay nor gets lost from the buffer.
void Device::delay_seconds(double seconds) {
  ClockWatch watch(clock_seconds());
  while (watch.elapsed(clock_seconds()) < seconds) idle();
}

void Device::wait_retrace() {
  m_platform.present(frame());
  m_platform.wait_frame();
}

void Device::show_fatal_error(const FatalError& error) {
  if (m_text.column() != 1) m_text.new_line();
  if (m_text.colour() == 0) m_text.set_colour(15);  // never an invisible message
  m_text.print_text(error.message() + " in " + error.where(), LineEnd::Break);
  m_text.print_text("Hit any key to return to system", LineEnd::Break);
  // Keys typed before the message must not dismiss it.
  discard_keys();
  wait_key();
}

void Device::look_at_keyboard() {
  m_platform.present(frame());
  m_platform.take_keys(m_keys);
}

void Device::idle() {
  m_platform.present(frame());
  m_platform.idle();
}

// Holds references into this device, so a frame must not outlive it.
Frame Device::frame() const {
  return Frame{m_screen.pixels(), palette_for(m_palette), m_screen.version(), &m_text.text()};
}

}  // namespace tavek
