#pragma once
#include <cstdint>
#include <vector>

#include "services/framebuffer.hpp"

namespace tavek::art {

// An RGB image, three bytes a pixel, row after row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// The screen as an RGB image, each pixel drawn as a scale x scale block.
RgbImage screen_image(const Framebuffer& fb, int scale);

// Every picture on one sheet, four to a row, each with its file name under it.
RgbImage contact_sheet();

}  // namespace tavek::art
