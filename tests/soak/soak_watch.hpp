#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/headless/headless_platform.hpp"
#include "platform/platform_wrapper.hpp"
#include "services/framebuffer.hpp"

namespace tavek::soak {

// What the random player did, read off the screen as each key went in.
struct SoakTally {
  long keys = 0;
  long rounds_decided = 0;
  long rounds_won = 0;
  long campaigns_won = 0;
  // The menu items chosen that start a mode ("Training / Time Training"),
  // and how often; the mode menus' "Play", by the mode's title.
  std::map<std::string, long> modes;
  std::map<std::string, long> plays;
  // Runs after which the score file held a new table; and, by the furthest
  // story level a run reached, how many runs reached it.
  long runs_with_records = 0;
  std::map<int, long> furthest_levels;

  void add(const SoakTally& run);
};

// The game waited without end: it went this long without taking a key.
class SoakHang : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Stands between the game and its headless platform, passing everything on,
// and types the player's keys: one each time the game looks at the keyboard
// and has read every key before, as a key script's directives go in, so the
// keys written down replay the same game. When the keys are used up and the
// game looks for another, the run ends as a headless run does. It notes what
// the screen showed as each key went in, and throws SoakHang when the game's
// clock runs on for longer than any of the game's waits without the game
// taking a key.
class SoakWatch : public PlatformWrapper {
 public:
  using NextKey = std::function<std::string()>;
  SoakWatch(HeadlessPlatform& inner, long keys, NextKey next_key)
      : PlatformWrapper(inner), m_keys_left(keys), m_next_key(std::move(next_key)) {}

  // The screen to read; set once the device that owns it exists.
  void watch(const Framebuffer& screen) { m_screen = &screen; }
  // Each key's line of the key script goes here too as soon as it is typed,
  // so that a run that crashes still leaves the keys up to the crash.
  void write_keys_to(std::ostream& out) { m_out = &out; }
  SoakTally& tally() { return m_tally; }
  // The "key" lines of the keys typed so far.
  const std::string& keys_typed() const { return m_keys_typed; }

  void take_keys(KeyBuffer& buffer) override;
  void idle() override;
  void wait_frame() override;

 private:
  void note_key(std::uint8_t first_byte);
  void check_still_taking_keys();

  long m_keys_left;
  NextKey m_next_key;
  const Framebuffer* m_screen = nullptr;
  std::ostream* m_out = nullptr;
  std::string m_keys_typed;
  SoakTally m_tally;
  double m_last_key_s = 0;
};

}  // namespace tavek::soak
