#pragma once
#include <cstdint>
#include <deque>

namespace tavek {

// The rate the window asks its sound card for, and the one a run's sound
// file is written at.
inline constexpr int kSpeakerSampleRate = 48000;

// The amplitude of the speaker's square wave at a volume of 0 to 100: well
// below full scale at 100, as a beep should be.
float speaker_amplitude(int volume);

// The PC speaker as a sound card plays it: a square wave at the tone's
// frequency for exactly its duration, from a queue. The square is built from
// its odd harmonics below the top of hearing, so it has no aliasing; each
// tone that starts from silence or ends in it fades in or out over a few
// milliseconds inside its own length, so there are no clicks; tones queued
// back to back join without a gap.
class ToneSynth {
 public:
  ToneSynth(int sample_rate, float amplitude);

  void set_amplitude(float amplitude) { m_amplitude = amplitude; }
  int sample_rate() const { return m_rate; }

  // Queues a tone after whatever is queued. With nothing queued or
  // sounding it starts at the next frame rendered.
  void queue_tone(double frequency_hz, double duration_s);

  // Queues silence after whatever is queued.
  void queue_rest(double duration_s);

  // Whether anything is still queued or sounding.
  bool busy() const { return m_left > 0 || !m_queue.empty(); }

  // Writes the next `frames` samples, mono.
  void render(float* out, int frames);

 private:
  struct Item {
    double frequency_hz;  // 0 for a rest
    std::int64_t frames;
  };

  void start_next_item();
  double envelope() const;
  double square_sample();

  int m_rate;
  float m_amplitude;
  int m_fade_frames;
  double m_top_harmonic_hz;
  std::deque<Item> m_queue;

  // The item being played.
  double m_frequency_hz = 0.0;
  std::int64_t m_length = 0;
  std::int64_t m_left = 0;
  int m_fade = 0;  // this tone's fade length in frames
  bool m_fade_in = false;
  bool m_fade_out = false;
  bool m_tail_decided = false;
  bool m_ended_loud = false;  // the last tone ended without a fade
  double m_phase = 0.0;
};

// Keeps a signal centred on zero: a one-pole high-pass filter well below
// anything audible, so whatever offset the sound might carry never reaches
// the speaker as a thump.
class DcBlocker {
 public:
  explicit DcBlocker(int sample_rate);

  void process(float* samples, int frames);

 private:
  double m_pole;
  double m_last_in = 0.0;
  double m_last_out = 0.0;
};

}  // namespace tavek
