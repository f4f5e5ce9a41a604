#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc.hpp"
#include "screen/screen.hpp"
#include "services/draw.hpp"
#include "services/framebuffer.hpp"
#include "services/keys.hpp"
#include "services/palette.hpp"
#include "services/random.hpp"
#include "services/text_console.hpp"

namespace tavek {

class FatalError;
class GameFolder;
class Platform;

// The device services: every screen, drawing, text, keyboard, speaker and
// clock operation the game uses, over one platform. Failures of the kinds the
// game does not trap throw FatalError.
class Device {
 public:
  Device(Platform& platform, GameFolder folder);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Screen and text.
  void set_graphics_mode();
  void clear_screen();
  void set_text_colour(int colour);
  void move_text_cursor(int row, int column);
  void print_text(std::string_view text, LineEnd end = LineEnd::Break);
  // move_text_cursor, then print_text: how the game writes most of its lines.
  void print_at(int row, int column, std::string_view text, LineEnd end = LineEnd::Break);
  void print_number(int value, LineEnd end = LineEnd::Break);
  void print_number(float value, LineEnd end = LineEnd::Break);
  void print_number(double value, LineEnd end = LineEnd::Break);

  // Drawing.
  void draw_line(int x1, int y1, int x2, int y2, int colour);
  void draw_box(int x1, int y1, int x2, int y2, int colour);
  void fill_box(int x1, int y1, int x2, int y2, int colour);
  void set_pixel(int x, int y, int colour);
  int get_pixel(int x, int y) const;
  // Every fill of the game stops at its own colour.
  void flood_fill(int x, int y, int colour) { flood_fill(x, y, colour, colour); }
  void flood_fill(int x, int y, int colour, int border);
  void draw_circle(int cx, int cy, double radius, int colour, double aspect = kDefaultAspect);
  void grab_sprite(int x1, int y1, int x2, int y2, Sprite& sprite);
  void put_sprite(int x, int y, const Sprite& sprite, PixelAction action);
  void load_picture(std::string_view name);

  // Keyboard, speaker, clock and random numbers.
  Key poll_key();
  Key wait_key();
  // Polls until a key arrives (an extended key whole) and throws it away: the
  // game's "press any key".
  void poll_any_key();
  void sleep_seconds(int seconds);
  void discard_keys();
  // Throws away the keys typed so far without looking for new ones: a key
  // script's next key is typed only when the game looks, so it stays.
  void forget_keys_typed_ahead();
  void beep(double frequency_hz, double duration_ticks);
  float clock_seconds();
  void delay_seconds(double seconds);
  void wait_retrace();
  float random_unit() { return m_random.next_unit(); }
  // A pinned seed (--seed) replaces every seed the game asks for.
  void seed_random(float seed) { m_random.seed(m_pinned_seed.value_or(seed)); }
  void pin_seed(float seed) { m_pinned_seed = seed; }

  // The palette the screen is shown in, chosen before the game starts. The
  // clear one also tells the rounds to set a shown hyphen apart from the
  // dashes of the hidden letters.
  void set_palette(PaletteChoice choice) { m_palette = choice; }
  PaletteChoice palette() const { return m_palette; }

  // Tells the platform what the game now waits for at the keyboard.
  void await(Awaited input);

  // Shows a fatal error as the game does, then waits for a key.
  void show_fatal_error(const FatalError& error);

  // One pass of a busy loop: offers the screen to the platform and idles.
  void idle();

  // Lets the platform see the screen and hand over the keys that arrived.
  void look_at_keyboard();

  Framebuffer& screen() { return m_screen; }
  const Framebuffer& screen() const { return m_screen; }
  TextConsole& text() { return m_text; }
  Frame frame() const;
  const GameFolder& folder() const { return *m_folder; }
  const KeyBuffer& key_buffer() const { return m_keys; }

 private:
  Platform& m_platform;
  // Held apart, so that the many files that draw never read the file system's
  // header.
  std::unique_ptr<GameFolder> m_folder;
  Framebuffer m_screen;
  TextConsole m_text{m_screen};
  KeyBuffer m_keys;
  RandomGenerator m_random;
  double m_tone_end_s = 0.0;
  std::optional<float> m_pinned_seed;
  PaletteChoice m_palette = PaletteChoice::kDefault;
  Awaited m_awaited = Awaited::kAnyKey;
};

// What the game waits for while one of these stands: a round's letter or a
// typed entry. When it goes the game waits for keys of any kind again.
class AwaitedInput {
 public:
  AwaitedInput(Device& device, Awaited input) : m_device(device) { m_device.await(input); }
  ~AwaitedInput() { m_device.await(Awaited::kAnyKey); }
  AwaitedInput(const AwaitedInput&) = delete;
  AwaitedInput& operator=(const AwaitedInput&) = delete;

 private:
  Device& m_device;
};

}  // namespace tavek
