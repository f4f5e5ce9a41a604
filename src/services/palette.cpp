#include "services/palette.hpp"

namespace tavek {
namespace {

constexpr std::array<Rgb6, 16> kStandardColours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

constexpr std::array<std::uint8_t, 16> kGreys = {0,  5,  8,  11, 14, 17, 20, 24,
                                                 28, 32, 36, 40, 45, 50, 56, 63};

// The five channel levels of one ring, from its lowest to its highest. The
// three bands hold a bright, a dim and a dark ring in three saturations each.
using Levels = std::array<std::uint8_t, 5>;
constexpr std::array<Levels, 9> kRingLevels = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

// One ring of 24 hues: blue, up through magenta to red, yellow, green, cyan
// and back towards blue. Each entry names the level index of red, green, blue.
struct HueStep {
  int r, g, b;
};
constexpr std::array<HueStep, 24> kHueRing = {{
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
}};

Palette make_default_palette() {
  Palette palette{};
  for (int i = 0; i < 16; ++i) palette[i] = kStandardColours[i];
  for (int i = 0; i < 16; ++i) palette[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  int index = 32;
  for (const Levels& levels : kRingLevels) {
    for (const HueStep& hue : kHueRing) {
      palette[index++] = {levels[hue.r], levels[hue.g], levels[hue.b]};
    }
  }
  // Entries 248 to 255 stay black.
  return palette;
}

}  // namespace

const Palette& vga_default_palette() {
  static const Palette palette = make_default_palette();
  return palette;
}

}  // namespace tavek
