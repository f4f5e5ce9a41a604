/*
 * Builds the bytes of a 16-bit mono WAV file in two separate steps, the header and the samples,
 * both least significant byte first. The header's sizes come from the count it is given, so that
 * count must match the samples that follow it.
 */
#include "formats/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tavek {
namespace {

void append_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

void append_tag(std::vector<std::uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

std::vector<std::uint8_t> wav_header(int sample_rate, std::uint64_t samples) {
  constexpr int kBytesPerSample = 2;
  // The count is capped while still 64 bits wide. At the cap of 2,147,483,629 samples the data
  // takes 4,294,967,258 bytes, and adding 36 below still fits 32 bits.
  const auto data_bytes =
      static_cast<std::uint32_t>(std::min(samples, kWavMaxSamples) * kBytesPerSample);
  std::vector<std::uint8_t> out;
  append_tag(out, "RIFF");
  // The size counts what follows this field: the 44 header bytes less the first 8, and the data.
  append_le(out, 36 + data_bytes, 4);
  append_tag(out, "WAVE");
  append_tag(out, "fmt ");
  append_le(out, 16, 4);  // the format's size
  append_le(out, 1, 2);   // PCM
  append_le(out, 1, 2);   // one channel
  append_le(out, static_cast<std::uint32_t>(sample_rate), 4);
  // Bytes a second: 96,000 at 48,000 samples a second.
  append_le(out, static_cast<std::uint32_t>(sample_rate * kBytesPerSample), 4);
  append_le(out, kBytesPerSample, 2);
  append_le(out, 16, 2);  // bits a sample
  append_tag(out, "data");
  append_le(out, data_bytes, 4);
  return out;
}

void append_pcm16(std::vector<std::uint8_t>& out, std::span<const float> samples) {
  for (const float sample : samples) {
    // Clipping comes before the conversion, which would otherwise wrap. The scale is the same on
    // both sides, so -1 becomes -32767 and 0.5 becomes 16384.
    const auto value =
        static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    append_le(out, static_cast<std::uint16_t>(value), 2);
  }
}

}  // namespace tavek
