#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_options.hpp"
#include "platform/key_script.hpp"
#include "platform/platform.hpp"
#include "platform/script_player.hpp"

namespace tavek {

// A tone as the speaker played it.
struct ToneRecord {
  double start_s;  // seconds of game clock since the run began
  double frequency_hz;
  double duration_ticks;
};

// The whole game at full speed on a virtual clock: keys come from a key
// script, tones go to a log, screens to files. Deterministic for a given
// seed, clock and script.
class HeadlessPlatform : public Platform {
 public:
  using Options = HeadlessOptions;

  explicit HeadlessPlatform(Options options);

  void present(const Frame& frame) override;
  void take_keys(KeyBuffer& buffer) override;
  void forget_typed_keys() override { m_arrived.clear(); }
  double time_of_day_s() override;
  double monotonic_s() override;
  void start_tone(double frequency_hz, double duration_s) override;
  void idle() override;
  void wait_frame() override;

  // Keys that arrive at a given time of the game clock whether or not the
  // game looks, as a player typing ahead during a drawing or a delay.
  void type_at(double monotonic_s, std::vector<std::uint8_t> keys);

  // Called after every idle() and wait_frame(), with the new clock reading.
  void on_tick(std::function<void(double monotonic_s)> hook) { m_on_tick = std::move(hook); }

  // The tones played, if the options asked to keep them.
  const std::vector<ToneRecord>& tones() const { return m_tones; }
  int frames_waited() const { return m_frames; }
  bool script_used_up() const { return m_script.used_up(); }

  // The tone log, a line per tone: start, frequency, duration in ticks.
  std::string tone_log() const;

 private:
  void advance_to(std::int64_t now_us);
  // The earliest time at which the game could see something change: the next
  // clock tick (if the game looks at the clock), the end of the tone, keys
  // typed ahead, the script's next due directive. It may come early, never
  // late.
  std::int64_t next_change_us(bool clock_seen) const;

  Options m_options;
  ScriptPlayer m_script;
  std::int64_t m_now_us = 0;
  int m_frames = 0;
  // Whether the game read the clock since the last idle().
  bool m_clock_read = true;
  const Pixels* m_pixels = nullptr;
  const Palette* m_palette = nullptr;
  std::uint64_t m_version = 0;
  std::optional<std::uint64_t> m_shown_version;
  // When the display frame that shows the latest new screen starts.
  std::int64_t m_frame_due_us = -1;
  std::vector<ToneRecord> m_tones;
  std::int64_t m_tone_end_us = 0;
  struct TypedKeys {
    std::int64_t at_us;
    std::vector<std::uint8_t> keys;
  };
  std::vector<TypedKeys> m_typed;
  std::vector<std::uint8_t> m_arrived;
  std::function<void(double)> m_on_tick;
};

}  // namespace tavek
