/*
 * Turns a queue of tones and rests into samples. `render` takes the next item when the last has
 * run out, multiplies the square wave by the fade envelope and counts the item down frame by
 * frame. The phase and the way the last tone ended carry over, so that joined tones run on
 * unbroken. The DcBlocker is a separate filter that works in place on finished samples.
 */
#include "platform/tone_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavek {
namespace {

// The loudest the speaker gets, at volume 100.
constexpr float kFullVolume = 0.4f;
constexpr double kFadeSeconds = 0.003;
constexpr double kTopOfHearingHz = 20000.0;
constexpr double kDcCutoffHz = 5.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A smooth rise from 0 at x = 0 to 1 at x = 1.
double rise(double x) { return x >= 1.0 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * x); }

}  // namespace

float speaker_amplitude(int volume) {
  return kFullVolume * static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
}

ToneSynth::ToneSynth(int sample_rate, float amplitude)
    : m_rate(sample_rate),
      m_amplitude(amplitude),
      m_fade_frames(std::max(1, static_cast<int>(std::lround(kFadeSeconds * sample_rate)))),
      m_top_harmonic_hz(std::min(kTopOfHearingHz, 0.45 * sample_rate)) {}

void ToneSynth::queue_tone(double frequency_hz, double duration_s) {
  const std::int64_t frames = std::llround(duration_s * m_rate);
  if (frames <= 0) return;
  // A frequency of zero or less becomes a rest of the same length. Queued items have at least one
  // frame, so `render` need start only one per frame.
  m_queue.push_back({frequency_hz > 0.0 ? frequency_hz : 0.0, frames});
}

void ToneSynth::queue_rest(double duration_s) {
  const std::int64_t frames = std::llround(duration_s * m_rate);
  if (frames > 0) m_queue.push_back({0.0, frames});
}

void ToneSynth::start_next_item() {
  // Read before the fields below are overwritten: after a tone that ended at full strength, the
  // next keeps the phase and skips its fade in.
  const bool after_tone = m_frequency_hz > 0.0 && m_ended_loud;
  const Item item = m_queue.front();
  m_queue.pop_front();
  m_frequency_hz = item.frequency_hz;
  m_length = item.frames;
  m_left = item.frames;
  m_tail_decided = false;
  m_fade_out = false;
  m_ended_loud = false;
  if (m_frequency_hz <= 0.0) return;
  // Half the length at most, so the two fades cannot overlap: at 48000 Hz a full fade is 144
  // frames, but a tone of 100 frames gets 50.
  m_fade = static_cast<int>(std::min<std::int64_t>(m_fade_frames, m_length / 2));
  m_fade_in = !after_tone;
  if (m_fade_in) m_phase = 0.0;
}

double ToneSynth::envelope() const {
  const std::int64_t played = m_length - m_left;
  double gain = 1.0;
  if (m_fade_in && m_fade > 0) gain = rise((played + 0.5) / m_fade);
  if (m_fade_out && m_fade > 0) gain = std::min(gain, rise((m_left - 0.5) / m_fade));
  return gain;
}

double ToneSynth::square_sample() {
  // The sum of sin(k x) / k over the odd k, by the recurrence
  // sin((k + 2) x) = 2 cos(2 x) sin(k x) - sin((k - 2) x).
  const double s1 = std::sin(m_phase);
  const double c2 = 2.0 * std::cos(2.0 * m_phase);
  // At 48000 Hz a 1000 Hz tone stops at harmonic 20, so k runs over the odd numbers to 19; the
  // minimum of 1 keeps the fundamental of a tone above the limit.
  const int harmonics = std::max(1, static_cast<int>(m_top_harmonic_hz / m_frequency_hz));
  double before = -s1;
  double current = s1;
  double sum = 0.0;
  for (int k = 1; k <= harmonics; k += 2) {
    sum += current / k;
    const double next = c2 * current - before;
    before = current;
    current = next;
  }
  m_phase += kTwoPi * m_frequency_hz / m_rate;
  if (m_phase >= kTwoPi) m_phase -= kTwoPi;
  return 4.0 / std::numbers::pi * sum;
}

void ToneSynth::render(float* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (m_left == 0 && !m_queue.empty()) start_next_item();
    double sample = 0.0;
    if (m_left > 0) {
      if (m_frequency_hz > 0.0) {
        // Whether the tone fades out is settled where its tail begins: a tone
        // queued by then follows at full strength.
        if (!m_tail_decided && m_left <= m_fade) {
          // Settled once per tone, since a change halfway through the tail would make the level
          // jump.
          m_tail_decided = true;
          const bool tone_follows = !m_queue.empty() && m_queue.front().frequency_hz > 0.0;
          m_fade_out = !tone_follows;
          m_ended_loud = tone_follows;
        }
        sample = m_amplitude * envelope() * square_sample();
      }
      --m_left;
    }
    out[i] = static_cast<float>(sample);
  }
}

DcBlocker::DcBlocker(int sample_rate) : m_pole(std::exp(-kTwoPi * kDcCutoffHz / sample_rate)) {}

void DcBlocker::process(float* samples, int frames) {
  for (int i = 0; i < frames; ++i) {
    // A constant input cancels in the difference, and what is left of the output shrinks by
    // `m_pole` each sample, about 0.99935 at 48000 Hz.
    const double out = samples[i] - m_last_in + m_pole * m_last_out;
    m_last_in = samples[i];
    m_last_out = out;
    samples[i] = static_cast<float>(out);
  }
}

}  // namespace tavek
