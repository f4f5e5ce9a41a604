#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "formats/whole_file.hpp"
#include "platform/platform_wrapper.hpp"

namespace tavek {

// A tone as the game started it.
struct StartedTone {
  double start_s;  // on the platform's clock, since the run began
  double frequency_hz;
  double duration_s;
};

// Wraps a platform and keeps every tone the game starts, with the time it
// started at; everything passes straight through.
class SoundRecordingPlatform : public PlatformWrapper {
 public:
  using PlatformWrapper::PlatformWrapper;

  void start_tone(double frequency_hz, double duration_s) override;

  const std::vector<StartedTone>& tones() const { return m_tones; }

 private:
  std::vector<StartedTone> m_tones;
};

// What a run's speaker sounds like, as a sound file: the tones as the
// window's synthesiser plays them at `volume` (0 to 100), at its sample rate,
// each starting at its own time, from `from_s` to `end_s` (or the end of the
// last tone, if later). Tones that start within a few milliseconds of the
// end of the one before follow it without a gap, as in the window; unlike
// the window, no tone starts late. The same tones give the same bytes.
// Returns false with the reason that names the file.
bool write_speaker_wav(const std::filesystem::path& path, std::span<const StartedTone> tones,
                       double from_s, double end_s, int volume, std::string& error);
// The same into a place of a held folder (formats/whole_file.hpp).
bool write_speaker_wav(const OutputPlace& place, std::span<const StartedTone> tones, double from_s,
                       double end_s, int volume, std::string& error);

}  // namespace tavek
