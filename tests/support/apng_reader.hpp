#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavek::testing {

// One frame of an animated PNG as a viewer shows it: the whole picture, 8-bit
// RGB, and how long it shows.
struct ApngFrame {
  std::vector<std::uint8_t> rgb;
  double delay_s = 0;
  int stored_pixels = 0;  // the pixels of the rectangle the frame stores
};

struct Apng {
  int width = 0;
  int height = 0;
  std::uint32_t plays = 0;
  std::vector<ApngFrame> frames;
  std::string problem;  // why the file did not read, or ""
};

// Reads an animated PNG as a viewer does: every chunk's CRC and the frames'
// sequence numbers checked, and each frame's rectangle decoded by libpng's
// own reader, as a PNG of its own, and drawn over the picture before it.
// Only what the game writes is read: frames drawn over the picture as it
// stands (no disposal, no blending).
Apng read_apng(std::span<const std::uint8_t> bytes);

}  // namespace tavek::testing
