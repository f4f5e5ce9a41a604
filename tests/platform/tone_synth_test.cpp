/*
 * Queues tones and rests on a synth, renders them into float buffers with no audio device, and
 * measures the samples: length and pitch, the spectrum, the fades at both ends, and where silence
 * falls. A synth carries its queue and position from one render to the next, so the order of
 * queueing and rendering is part of what is tested. The last test feeds a constant offset and then
 * a rendered tone through the DC blocker.
 */
#include "platform/tone_synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/platform.hpp"

namespace tavek {
namespace {

constexpr float kAmplitude = 0.2f;

// Rounds to whole samples, and moves the synth on by that many: a second call goes on where the
// first stopped.
std::vector<float> render(ToneSynth& synth, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * synth.sample_rate())));
  synth.render(out.data(), static_cast<int>(out.size()));
  return out;
}

// The first and one past the last sample that is not silent.
std::pair<std::size_t, std::size_t> sounding_span(const std::vector<float>& samples) {
  // If no sample passes the threshold, first stays at the size and last at 0.
  std::size_t first = samples.size(), last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > 1e-4f) {
      first = std::min(first, i);
      last = i + 1;
    }
  }
  return {first, last};
}

// Counts steps from below zero to zero or above. first and last are written only when a crossing
// is found, so the caller sets them beforehand.
int rising_zero_crossings(const std::vector<float>& samples, std::size_t from, std::size_t to,
                          std::size_t& first, std::size_t& last) {
  int count = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
      if (count == 0) first = i;
      last = i;
      ++count;
    }
  }
  return count;
}

TEST(ToneSynth, PlaysTheFrequencyForExactlyTheTonesLength) {
  struct Case {
    int rate;
    double hz;
    double ticks;
  };
  for (const Case& c : {Case{44100, 600, 4}, Case{48000, 600, 4}, Case{48000, 400, 1},
                        Case{44100, 200, 1}, Case{48000, 50, 15}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.ticks << " ticks at " << c.rate);
    ToneSynth synth(c.rate, kAmplitude);
    synth.queue_tone(c.hz, c.ticks / kTicksPerSecond);
    // The extra 0.05 s puts the tone's end inside the buffer and lets the queue run out, which
    // busy() is asked about below.
    const std::vector<float> out = render(synth, c.ticks / kTicksPerSecond + 0.05);

    const auto [first, last] = sounding_span(out);
    const double length_s = static_cast<double>(last - first) / c.rate;
    // The millisecond leaves room for the ends of the fades, which lie under the threshold of
    // sounding_span.
    EXPECT_NEAR(length_s, c.ticks / kTicksPerSecond, 0.001);
    EXPECT_FALSE(synth.busy());

    std::size_t first_cross = 0, last_cross = 0;
    const int crossings = rising_zero_crossings(out, first, last, first_cross, last_cross);
    ASSERT_GE(crossings, 2);
    // n crossings enclose n - 1 periods, hence the demand for two. At 48000 Hz a 600 Hz tone has
    // 80 samples a period, and the tolerance is 0.4 of a sample, finer than one crossing can be
    // placed; the mean over the whole tone evens that out.
    const double period = static_cast<double>(last_cross - first_cross) / (crossings - 1);
    EXPECT_NEAR(period, c.rate / c.hz, 0.005 * c.rate / c.hz);
  }
}

TEST(ToneSynth, IsASquareWaveWithoutAliasing) {
  // A band-limited square: flat tops near the amplitude, and no energy at
  // the frequencies where the harmonics above half the sample rate would
  // fold back (for 600 Hz at 44100 Hz the first such is 44100 - 22200).
  const int rate = 44100;
  ToneSynth synth(rate, kAmplitude);
  synth.queue_tone(600, 1.0);
  const std::vector<float> out = render(synth, 1.0);
  // Half a second also holds a whole number of periods of each frequency measured below (300 at
  // 600 Hz), so one does not leak into another's level.
  const std::size_t from = rate / 10, count = rate / 2;  // half a second clear of the fades

  // Correlates the samples with a cosine and a sine at hz. The hypotenuse makes the phase
  // irrelevant, and 2 / count scales the result to the amplitude of a sine.
  auto level_at = [&](double hz) {
    double re = 0, im = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      const double angle = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
      re += out[i] * std::cos(angle);
      im += out[i] * std::sin(angle);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(count);
  };
  const double fundamental = level_at(600);
  // The Fourier series of a square: 4 / pi of its amplitude at the fundamental, here about 0.255,
  // and a third of that at the third harmonic.
  EXPECT_NEAR(fundamental, 4 / std::numbers::pi * kAmplitude, 0.01 * kAmplitude);
  EXPECT_NEAR(level_at(1800), fundamental / 3, 0.01 * kAmplitude);
  EXPECT_LT(level_at(1200), 1e-3 * fundamental);  // a square has no even harmonics
  EXPECT_LT(level_at(44100 - 22200), 1e-3 * fundamental);
  // In samples at 44100 Hz, 23100 Hz cannot be told from 21000 Hz, so this also bounds the 35th
  // harmonic.
  EXPECT_LT(level_at(44100 - 21000), 1e-3 * fundamental);

  int near_top = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (std::abs(std::abs(out[i]) - kAmplitude) < 0.1 * kAmplitude) ++near_top;
  }
  EXPECT_GT(near_top, static_cast<int>(count * 8 / 10));
}

TEST(ToneSynth, FadesInAndOutWithoutAStep) {
  const int rate = 48000;
  const int fade = rate * 3 / 1000;
  ToneSynth synth(rate, kAmplitude);
  synth.queue_tone(600, 4 / kTicksPerSecond);
  const std::vector<float> out = render(synth, 0.3);
  // The tone starts at the first frame rendered and lasts its length.
  const std::size_t first = 0;
  const auto last = static_cast<std::size_t>(std::llround(4 / kTicksPerSecond * rate));
  // last is one past the tone, so this sample must be exactly zero.
  EXPECT_EQ(out[last], 0.0f);
  // Within a fade the signal stays under a smooth rise from silence: the
  // square's overshoot, times the envelope at that point.
  auto rise = [&](std::size_t k) {
    // k + 1 puts the first sample just above silence and the last of the fade at full level: with
    // 144 samples, k = 0 gives 1/144, k = 71 gives a half and k = 143 gives 1.
    const double x = (static_cast<double>(k) + 1.0) / fade;
    return x >= 1 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * x);
  };
  for (std::size_t k = 0; k < static_cast<std::size_t>(fade); ++k) {
    EXPECT_LE(std::abs(out[first + k]), 1.2 * kAmplitude * rise(k) + 1e-6) << "sample " << k;
    EXPECT_LE(std::abs(out[last - 1 - k]), 1.2 * kAmplitude * rise(k) + 1e-6)
        << k << " before the end";
  }
  // And the steps at the very edges are tiny compared with the square's.
  EXPECT_LT(std::abs(out[first]), 0.01 * kAmplitude);
  EXPECT_LT(std::abs(out[last - 1]), 0.01 * kAmplitude);
}

TEST(ToneSynth, SilenceOnlyWhereTheQueueHadNone) {
  const int rate = 48000;
  const double tick = 1 / kTicksPerSecond;
  // Loud means a square at full strength: each 2 ms window reaches the top.
  auto loud_throughout = [&](const std::vector<float>& out, std::size_t from, std::size_t to) {
    // 96 samples, moved on by half a window each time, so that a short dip cannot hide between two
    // windows.
    const std::size_t window = rate / 500;
    for (std::size_t at = from; at + window <= to; at += window / 2) {
      float peak = 0;
      for (std::size_t i = at; i < at + window; ++i) peak = std::max(peak, std::abs(out[i]));
      if (peak < 0.9f * kAmplitude) return false;
    }
    return true;
  };
  auto silent_throughout = [&](const std::vector<float>& out, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (out[i] != 0.0f) return false;
    }
    return true;
  };
  const std::size_t fade = rate * 3 / 1000;
  const std::size_t one = static_cast<std::size_t>(std::llround(tick * rate));

  {
    SCOPED_TRACE("two tones back to back");
    ToneSynth synth(rate, kAmplitude);
    synth.queue_tone(500, tick);
    synth.queue_tone(200, tick);
    const std::vector<float> out = render(synth, 3 * tick);
    // The range runs across the join at sample one, so a fade between the two tones would fail
    // here.
    EXPECT_TRUE(loud_throughout(out, fade, 2 * one - fade));
    EXPECT_TRUE(silent_throughout(out, 2 * one, out.size()));
  }
  {
    SCOPED_TRACE("a tone, a queued rest, a tone");
    ToneSynth synth(rate, kAmplitude);
    synth.queue_tone(500, tick);
    synth.queue_rest(0.05);
    synth.queue_tone(500, tick);
    const std::vector<float> out = render(synth, 2 * tick + 0.1);
    const std::size_t rest = rate / 20;
    EXPECT_TRUE(loud_throughout(out, fade, one - fade));
    EXPECT_TRUE(silent_throughout(out, one, one + rest));
    EXPECT_NE(out[one + rest + fade], 0.0f);
    EXPECT_TRUE(loud_throughout(out, one + rest + fade, 2 * one + rest - fade));
  }
  {
    SCOPED_TRACE("a tone queued after the last one was played out");
    ToneSynth synth(rate, kAmplitude);
    synth.queue_tone(500, tick);
    // Renders 0.02 s past the tone, so the queue is empty before the next tone arrives.
    const std::vector<float> first = render(synth, tick + 0.02);
    synth.queue_tone(500, tick);
    const std::vector<float> second = render(synth, tick);
    EXPECT_TRUE(silent_throughout(first, one, first.size()));
    EXPECT_LT(std::abs(second[0]), 0.01 * kAmplitude);  // it fades in again
    EXPECT_TRUE(loud_throughout(second, fade, one - fade));
  }
}

TEST(DcBlocker, RemovesAnOffsetAndPassesTheTone) {
  const int rate = 48000;
  std::vector<float> offset(rate, 0.1f);
  DcBlocker blocker(rate);
  blocker.process(offset.data(), rate);
  EXPECT_LT(std::abs(offset.back()), 1e-4f);

  ToneSynth synth(rate, kAmplitude);
  synth.queue_tone(200, 1.0);
  std::vector<float> tone = render(synth, 1.0);
  const std::vector<float> before = tone;
  // A new blocker, so that the offset run above has no part in this result.
  DcBlocker(rate).process(tone.data(), rate);
  double largest_change = 0;
  // Compares only the third quarter of the second, clear of the blocker's settling and of the
  // tone's fades.
  for (int i = rate / 2; i < rate * 3 / 4; ++i) {
    largest_change = std::max(largest_change, static_cast<double>(std::abs(tone[i] - before[i])));
  }
  EXPECT_LT(largest_change, 0.1 * kAmplitude);
}

}  // namespace
}  // namespace tavek
