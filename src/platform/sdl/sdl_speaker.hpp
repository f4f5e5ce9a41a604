#pragma once
#include <SDL.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "platform/tone_synth.hpp"

namespace tavek {

// The sound card playing the speaker's tones. Nothing of the sound system
// is started before the first tone, and after a second without tones the
// device is closed again, so that a game that is not beeping has no sound
// thread waking it for every buffer of silence; the next tone opens it
// again. Without a sound device the game plays silent, and says so once, at
// the first tone.
class SdlSpeaker {
 public:
  // The device's buffer, in samples: how much the card asks for at a time.
  static constexpr int kBufferSamples = 512;

  // volume 0 to 100; a muted speaker opens no device at all. Why there is no
  // sound goes to `err`, which must outlive the speaker. `buffer_samples` is
  // there to be measured; the game keeps kBufferSamples.
  SdlSpeaker(int volume, bool mute, std::ostream& err, int buffer_samples = kBufferSamples);
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Starts a tone `now_s` seconds into the run. A tone that starts as the
  // one before it ends follows it without a gap.
  void start_tone(double frequency_hz, double duration_s, double now_s);

  // Closes the device if no tone has sounded for a while at `now_s`.
  void rest(double now_s);
  // When rest() next has something to do; infinity with the device closed.
  double rest_due_s() const {
    return m_device == 0 ? std::numeric_limits<double>::infinity() : m_rest_at_s;
  }

  // Seconds from a tone started from silence to its first sound, by the
  // speaker's own reckoning; 0 before the device has opened.
  double lead_s() const { return m_lead_s; }

 private:
  // Starts the sound system and opens the device the first time; false
  // (having said why) if there is no sound to be had.
  bool start_sound();
  // Opens the sound device and starts it; why not, when it cannot.
  std::string open_device();
  void close_device();
  static void fill(void* self, Uint8* stream, int bytes);

  std::ostream& m_err;
  bool m_mute = false;
  bool m_tried = false;     // the sound system has been asked for once
  bool m_can_play = false;  // and a device opened
  int m_buffer_samples = kBufferSamples;
  float m_amplitude = 0.0f;
  SDL_AudioDeviceID m_device = 0;
  std::unique_ptr<ToneSynth> m_synth;
  std::unique_ptr<DcBlocker> m_blocker;
  double m_lead_s = 0.0;
  double m_tone_end_s = 0.0;
  double m_rest_at_s = 0.0;
};

}  // namespace tavek
