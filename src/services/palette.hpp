#pragma once
#include "platform/platform.hpp"

namespace tavek {

// The VGA BIOS default palette of the 320 x 200, 256-colour mode: sixteen
// standard colours, sixteen greys, three bands of 72 colours (bright, dim,
// dark) each in three saturations of a 24-hue ring, and eight blacks.
const Palette& vga_default_palette();

// A 6-bit DAC value scaled to 8 bits, as the screen shows it.
constexpr std::uint8_t dac_to_8bit(std::uint8_t v) {
  return static_cast<std::uint8_t>(v * 255 / 63);
}

}  // namespace tavek
