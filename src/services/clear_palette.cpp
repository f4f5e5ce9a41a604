#include <algorithm>
#include <array>
#include <cmath>

#include "services/palette.hpp"

namespace tavek {
namespace {

// Every colour that some screen of the game writes text in: the phrase and
// its dashes, the menus' items and headings (1, 2, 6, 7, 9 to 15), the
// counters (10, 12, 4), the clock of a timed round (44), the score table
// (79), the credits (40), and the story's pages and captions (1, 2, 4, 11,
// 12, 13, 14, 25, 30, 45, 50, 75, 110, 130). The title's words are lines in
// 1 and 4.
constexpr std::array<int, 22> kTextColours = {1,  2,  4,  6,  7,  9,  10, 11, 12, 13,  14,
                                              15, 25, 30, 40, 44, 45, 50, 75, 79, 110, 130};

double linear(std::uint8_t dac) {
  const double c = dac_to_8bit(dac) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb6 c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

std::uint8_t channel(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 63L));
}

// The least lift of `c` that reaches the contrast on black, in the same hue:
// first brighter at the same saturation, until the strongest channel is
// full, then paler, towards white.
Rgb6 lifted(Rgb6 c) {
  constexpr Rgb6 kBlack{};
  constexpr int kSteps = 630;
  const double top = std::max({c.r, c.g, c.b, std::uint8_t{1}});
  for (int step = 0; step <= 2 * kSteps; ++step) {
    Rgb6 candidate;
    if (step <= kSteps) {
      const double scale = 1 + (63 / top - 1) * step / kSteps;
      candidate = {channel(c.r * scale), channel(c.g * scale), channel(c.b * scale)};
    } else {
      const double t = static_cast<double>(step - kSteps) / kSteps;
      const double scale = 63 / top;
      auto paler = [&](std::uint8_t v) { return channel(v * scale + (63 - v * scale) * t); };
      candidate = {paler(c.r), paler(c.g), paler(c.b)};
    }
    if (contrast_ratio(candidate, kBlack) >= kClearContrast) return candidate;
  }
  return {63, 63, 63};
}

Palette make_clear_palette() {
  Palette palette = vga_default_palette();
  for (const int colour : kTextColours) palette[colour] = lifted(palette[colour]);
  return palette;
}

}  // namespace

std::span<const int> text_colours() { return kTextColours; }

double contrast_ratio(Rgb6 a, Rgb6 b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const Palette& clear_palette() {
  static const Palette palette = make_clear_palette();
  return palette;
}

const Palette& palette_for(PaletteChoice choice) {
  return choice == PaletteChoice::kClear ? clear_palette() : vga_default_palette();
}

}  // namespace tavek
