#pragma once
#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/sdl/tone_synth.hpp"

namespace tavek {

// The sound card playing the speaker's tones. Without a sound device the
// game plays silent, and says so once. After a second without tones the
// device is closed, so that a silent game has no sound thread waking it for
// every buffer of silence; the next tone opens it again.
class SdlSpeaker {
 public:
  // volume 0 to 100; a muted speaker opens no device at all.
  SdlSpeaker(int volume, bool mute, std::ostream& err);
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Starts a tone `now_s` seconds into the run. A tone that starts as the
  // one before it ends follows it without a gap.
  void start_tone(double frequency_hz, double duration_s, double now_s);

  // Closes the device if no tone has sounded for a while at `now_s`.
  void rest(double now_s);

 private:
  // Opens the sound device and starts it; why not, when it cannot.
  std::string open_device();
  void close_device();
  static void fill(void* self, Uint8* stream, int bytes);

  bool m_can_play = false;  // a device opened once
  float m_amplitude = 0.0f;
  SDL_AudioDeviceID m_device = 0;
  std::unique_ptr<ToneSynth> m_synth;
  std::unique_ptr<DcBlocker> m_blocker;
  double m_lead_s = 0.0;
  double m_tone_end_s = 0.0;
};

}  // namespace tavek
