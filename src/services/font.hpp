#pragma once
#include <array>
#include <cstdint>

namespace tavek {

// One 8 x 8 character cell: row 0 is the top row; in each row byte, bit 7 is
// the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

// The game's own font for all 256 code points of code page 437. Text is
// bytes: a byte's value is its glyph's index.
extern const std::array<Glyph, 256> kFont;

}  // namespace tavek
