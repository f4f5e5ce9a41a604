#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace tavek {

// The most samples a WAV file of 16-bit mono sound holds: its sizes are
// 32-bit, about 12 hours at 48,000 a second.
inline constexpr std::uint64_t kWavMaxSamples = (0xffffffffULL - 36) / 2;

// The 44 bytes that begin a WAV file of `samples` samples of 16-bit mono
// PCM at `sample_rate`; at most kWavMaxSamples.
std::vector<std::uint8_t> wav_header(int sample_rate, std::uint64_t samples);

// Appends samples from -1 to 1 (beyond them, clipped) as 16-bit PCM, least
// significant byte first.
void append_pcm16(std::vector<std::uint8_t>& out, std::span<const float> samples);

}  // namespace tavek
