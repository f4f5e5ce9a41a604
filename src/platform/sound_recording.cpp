/*
 * Logs each tone with the clock's time as it is passed on, and turns such a list into a WAV file.
 * The tones are first laid out in a ToneSynth's queue, with rests in the gaps, counted in samples
 * from `from_s`. The sound is then rendered, filtered and written chunk by chunk, with synthesiser
 * and filter keeping their state between chunks.
 */
#include "platform/sound_recording.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>

#include "formats/wav_file.hpp"
#include "formats/whole_file.hpp"
#include "platform/tone_synth.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

// A tone that starts within this of the end of the one before follows it
// directly, as the window's speaker joins them.
constexpr double kJoinSeconds = 0.005;

// Samples rendered and written at a time.
constexpr int kChunkSamples = 4096;

}  // namespace

void SoundRecordingPlatform::start_tone(double frequency_hz, double duration_s) {
  m_tones.push_back({inner().monotonic_s(), frequency_hz, duration_s});
  inner().start_tone(frequency_hz, duration_s);
}

bool write_speaker_wav(const std::filesystem::path& path, std::span<const StartedTone> tones,
                       double from_s, double end_s, int volume, std::string& error) {
  return write_speaker_wav(OutputPlace{nullptr, path, path}, tones, from_s, end_s, volume, error);
}

bool write_speaker_wav(const OutputPlace& place, std::span<const StartedTone> tones, double from_s,
                       double end_s, int volume, std::string& error) {
  const int rate = kSpeakerSampleRate;
  // Positions are rounded from absolute times, not summed from durations, so rounding errors do
  // not build up over a long run.
  const auto sample_at = [&](double at_s) { return std::llround((at_s - from_s) * rate); };
  const auto join_samples = std::llround(kJoinSeconds * rate);
  ToneSynth synth(rate, speaker_amplitude(volume));
  std::int64_t queued = 0;  // the samples the synthesiser has been given
  for (const StartedTone& tone : tones) {
    std::int64_t start = std::max<std::int64_t>(0, sample_at(tone.start_s));
    const std::int64_t end = sample_at(tone.start_s + tone.duration_s);
    // At 48000 Hz the join reaches 240 samples: after a tone ending at 4800, one due at 4944
    // starts at 4800 but keeps its own end. A tone that overlaps the one before also starts where
    // that one ends.
    if (queued > 0 && start - queued <= join_samples) start = std::max(start, queued);
    // Drops tones that were over before `from_s` or lie wholly under the one before.
    if (end <= start) continue;
    if (start > queued) synth.queue_rest(static_cast<double>(start - queued) / rate);
    synth.queue_tone(tone.frequency_hz, static_cast<double>(end - start) / rate);
    queued = end;
  }
  const std::int64_t samples = std::max<std::int64_t>(queued, sample_at(end_s));
  if (samples < 0 || static_cast<std::uint64_t>(samples) > kWavMaxSamples) {
    error = "cannot write " + os::utf8_of(place.shown) +
            ": the run's sound is longer than a WAV file holds";
    return false;
  }

  DcBlocker blocker(rate);
  const auto fill = [&](int fd, std::string&) {
    // The header shares the first chunk's write; with no samples, the write after the loop puts it
    // out alone.
    std::vector<std::uint8_t> bytes = wav_header(rate, static_cast<std::uint64_t>(samples));
    std::vector<float> chunk(kChunkSamples);
    for (std::int64_t done = 0; done < samples; done += kChunkSamples) {
      const int count = static_cast<int>(std::min<std::int64_t>(kChunkSamples, samples - done));
      synth.render(chunk.data(), count);
      blocker.process(chunk.data(), count);
      append_pcm16(bytes, std::span<const float>(chunk.data(), static_cast<std::size_t>(count)));
      if (!write_all_bytes(fd, bytes)) return false;
      bytes.clear();
    }
    return write_all_bytes(fd, bytes);
  };
  return write_whole_file(place, fill, error);
}

}  // namespace tavek
