#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_script.hpp"
#include "platform/platform.hpp"

namespace tavek {

// Whether the keys played are kept to be written out at the end.
enum class Recording { Off, On };

// Wraps a platform and, when recording, notes every key that reaches the
// game with the time it arrived, so that the game played can be written as a
// key script and replayed headless. Off, it keeps nothing: a long game in the
// window would otherwise hold on to every key pressed.
class RecordingPlatform : public Platform {
 public:
  RecordingPlatform(Platform& inner, Recording recording)
      : m_inner(inner), m_recording(recording) {}

  void present(const Frame& frame) override { m_inner.present(frame); }
  void take_keys(KeyBuffer& buffer) override;
  double time_of_day_s() override { return m_inner.time_of_day_s(); }
  double monotonic_s() override { return m_inner.monotonic_s(); }
  void start_tone(double frequency_hz, double duration_s) override {
    m_inner.start_tone(frequency_hz, duration_s);
  }
  void idle() override { m_inner.idle(); }
  void wait_frame() override { m_inner.wait_frame(); }

  // The key script: the seed and the clock first, then the keys with a wait
  // before each that came later than the one before. Without recording it
  // holds no keys.
  std::string script(float seed, double clock_s) const;

 private:
  Platform& m_inner;
  Recording m_recording;
  std::vector<KeyArrival> m_arrivals;
};

}  // namespace tavek
