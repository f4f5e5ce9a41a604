#pragma once
#include "screen/screen.hpp"

namespace tavek {

// The VGA BIOS default palette of the 320 x 200, 256-colour mode: sixteen
// standard colours, sixteen greys, three bands of 72 colours (bright, dim,
// dark) each in three saturations of a 24-hue ring, and eight blacks.
const Palette& vga_default_palette();

}  // namespace tavek
