#pragma once
#include <map>
#include <stdexcept>
#include <string>

#include "platform/headless/headless_platform.hpp"
#include "services/framebuffer.hpp"

namespace tavek::soak {

// What the random player did, read off the screen as each key went in.
struct SoakTally {
  long keys = 0;
  long rounds_decided = 0;
  long rounds_won = 0;
  // The menu items chosen that start a mode ("Training / Time Training"),
  // and how often; the mode menus' "Play", by the mode's title.
  std::map<std::string, long> modes;
  std::map<std::string, long> plays;

  void add(const SoakTally& run);
};

// The game waited without end: it went this long without taking a key.
class SoakHang : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Stands between the game and its headless platform, passing everything on.
// It notes each key the game takes and what the screen showed when it took
// it, and throws SoakHang when the game's clock runs on for longer than any
// of the game's waits without the game taking a key.
class SoakWatch : public Platform {
 public:
  explicit SoakWatch(HeadlessPlatform& inner) : m_inner(inner) {}

  // The screen to read; set once the device that owns it exists.
  void watch(const Framebuffer& screen) { m_screen = &screen; }
  const SoakTally& tally() const { return m_tally; }

  void present(const Frame& frame) override { m_inner.present(frame); }
  void take_keys(KeyBuffer& buffer) override;
  double time_of_day_s() override { return m_inner.time_of_day_s(); }
  double monotonic_s() override { return m_inner.monotonic_s(); }
  void start_tone(double frequency_hz, double duration_s) override {
    m_inner.start_tone(frequency_hz, duration_s);
  }
  void idle() override;
  void wait_frame() override;

 private:
  void note_key(std::uint8_t first_byte);
  void check_still_taking_keys();

  HeadlessPlatform& m_inner;
  const Framebuffer* m_screen = nullptr;
  SoakTally m_tally;
  double m_last_key_s = 0;
};

}  // namespace tavek::soak
