#include "platform/sound_recording.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/regular_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "services/game_folder.hpp"
#include "support/headless_device.hpp"

namespace tavek {
namespace {

using testing::HeadlessDevice;
using testing::TempFolder;

// The samples of a WAV file the game wrote, behind its 44-byte header.
std::vector<std::int16_t> samples_of(const std::filesystem::path& path) {
  const auto bytes = read_file_bytes(path);
  std::vector<std::int16_t> samples;
  if (!bytes || bytes->size() < 44) return samples;
  for (std::size_t at = 44; at + 1 < bytes->size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>((*bytes)[at] | ((*bytes)[at + 1] << 8)));
  }
  return samples;
}

// The tones pass through to the platform, which logs them, and are kept
// with the times the log gives them.
TEST(SoundRecording, KeepsEachToneAtTheTimeTheSoundLogGivesIt) {
  HeadlessPlatform::Options options = HeadlessDevice::quiet_options();
  options.keep_tones = true;
  HeadlessPlatform headless(std::move(options));
  SoundRecordingPlatform sound(headless);
  Device device(sound, GameFolder("."));
  device.beep(400, 1);
  while (headless.monotonic_s() < 0.3) device.idle();
  device.beep(600, 4);
  ASSERT_EQ(sound.tones().size(), 2u);
  ASSERT_EQ(headless.tones().size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_DOUBLE_EQ(sound.tones()[k].start_s, headless.tones()[k].start_s);
    EXPECT_DOUBLE_EQ(sound.tones()[k].frequency_hz, headless.tones()[k].frequency_hz);
    EXPECT_NEAR(sound.tones()[k].duration_s * kTicksPerSecond, headless.tones()[k].duration_ticks,
                1e-9);
  }
}

// The sound runs from the film's start to the run's end, or to the end of
// the last tone if that is later; a tone before the start is left out and
// one across it is cut there.
TEST(SoundRecording, TheSoundFileRunsFromTheFilmsStartToTheRunsEnd) {
  TempFolder folder;
  const std::vector<StartedTone> tones = {{0.1, 440, 0.2}, {0.3, 880, 0.1}, {1.0, 220, 0.5}};
  const struct {
    double from_s, end_s;
    std::size_t samples;
    double loud_at_s;  // a moment of the 220 Hz tone, into the file
  } cases[] = {
      {0, 2.0, 96000, 1.2},
      {0, 1.25, 72000, 1.2},   // the last tone ends after the run
      {1.1, 2.0, 43200, 0.1},  // from within the last tone
      {0.25, 0.25, 60000, 0.95},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from_s) + " to " + std::to_string(c.end_s));
    const std::filesystem::path path = folder.path() / "run.wav";
    std::string error;
    ASSERT_TRUE(write_speaker_wav(path, tones, c.from_s, c.end_s, 50, error)) << error;
    const std::vector<std::int16_t> samples = samples_of(path);
    ASSERT_EQ(samples.size(), c.samples);
    const auto at = static_cast<std::size_t>(c.loud_at_s * 48000);
    int loudest = 0;
    for (std::size_t k = at; k < at + 220; ++k)
      loudest = std::max(loudest, std::abs(int{samples[k]}));
    EXPECT_GT(loudest, 5000);
    EXPECT_LT(std::abs(int{samples.front()}), 100) << "a tone cut at the start fades in there";
  }
  // A WAV file's sizes are 32-bit: about 12 hours of sound, and no more.
  std::string error;
  EXPECT_FALSE(write_speaker_wav(folder.path() / "long.wav", tones, 0, 13 * 3600.0, 50, error));
  EXPECT_NE(error.find("longer than a WAV file holds"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "long.wav"));
}

}  // namespace
}  // namespace tavek
