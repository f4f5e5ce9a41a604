#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_script.hpp"
#include "platform/platform_wrapper.hpp"

namespace tavek {

// Whether the keys played are kept to be written out at the end.
enum class Recording { Off, On };

// Wraps a platform and, when recording, notes every key that reaches the
// game with the time it arrived, so that the game played can be written as a
// key script and replayed headless. Off, it keeps nothing: a long game in the
// window would otherwise hold on to every key pressed.
class RecordingPlatform : public PlatformWrapper {
 public:
  RecordingPlatform(Platform& inner, Recording recording)
      : PlatformWrapper(inner), m_recording(recording) {}

  void take_keys(KeyBuffer& buffer) override;

  // The key script: the seed and the clock first, then the keys with a wait
  // before each that came later than the one before. Without recording it
  // holds no keys.
  std::string script(float seed, double clock_s) const;

 private:
  Recording m_recording;
  std::vector<KeyArrival> m_arrivals;
};

}  // namespace tavek
