#include "services/palette.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace tavek {
namespace {

TEST(Palette, HoldsTheVgaDefaultColours) {
  const Palette& p = vga_default_palette();
  const struct {
    int index;
    Rgb6 rgb;
    const char* what;
  } cases[] = {
      {0, {0, 0, 0}, "black"},
      {1, {0, 0, 42}, "blue"},
      {6, {42, 21, 0}, "brown"},
      {9, {21, 21, 63}, "light blue"},
      {14, {63, 63, 21}, "yellow"},
      {15, {63, 63, 63}, "white"},
      {16, {0, 0, 0}, "first grey"},
      {22, {20, 20, 20}, "dark grey"},
      {28, {45, 45, 45}, "light grey"},
      {31, {63, 63, 63}, "last grey"},
      {32, {0, 0, 63}, "bright blue"},
      {40, {63, 0, 0}, "bright red"},
      {42, {63, 31, 0}, "orange"},
      {44, {63, 63, 0}, "bright yellow"},
      {48, {0, 63, 0}, "bright green"},
      {79, {31, 39, 63}, "light blue, pale band"},
      {104, {0, 0, 28}, "dim blue"},
      {176, {0, 0, 16}, "dark blue"},
      {247, {11, 12, 16}, "last of the dark pale ring"},
      {248, {0, 0, 0}, "black"},
      {255, {0, 0, 0}, "black"},
  };
  // The samples include both ends of the grey run, 16 and 31, and of the black tail, 248 and 255.
  // The label only helps to read a failure.
  for (const auto& c : cases) EXPECT_EQ(p[c.index], c.rgb) << c.index << " " << c.what;
}

TEST(Palette, ScalesSixBitsToEight) {
  EXPECT_EQ(dac_to_8bit(0), 0);
  // 42 * 255 / 63 is exactly 170. Shifting left by two bits alone would give 168, and full white
  // would stop at 252.
  EXPECT_EQ(dac_to_8bit(42), 170);
  EXPECT_EQ(dac_to_8bit(63), 255);
}

// The hue of a colour in degrees, from 0 to 360; nothing for a grey.
std::optional<double> hue_of(Rgb6 c) {
  const double r = c.r, g = c.g, b = c.b;
  const double top = std::max({r, g, b}), bottom = std::min({r, g, b});
  if (top == bottom) return std::nullopt;
  const double span = top - bottom;
  double hue = 0;
  if (top == r) {
    hue = std::fmod((g - b) / span, 6.0);
  } else if (top == g) {
    hue = (b - r) / span + 2;
  } else {
    hue = (r - g) / span + 4;
  }
  return std::fmod(hue * 60 + 360, 360);
}

TEST(Palette, MeasuresContrastAsWcagDoes) {
  const Rgb6 black{}, white{63, 63, 63};
  EXPECT_DOUBLE_EQ(contrast_ratio(black, white), 21);
  EXPECT_DOUBLE_EQ(contrast_ratio(white, black), 21);
  EXPECT_DOUBLE_EQ(contrast_ratio(black, black), 1);
  // The blue of the phrase, #0000AA, the issue of the clear palette.
  EXPECT_NEAR(contrast_ratio(vga_default_palette()[1], black), 1.58, 0.01);
}

// Every text colour reads at 4.5:1 on black in the clear palette, in the hue
// it has in the default one, lifted no further than it needs; a colour that
// already read so, and every colour no text is written in, stays as it is.
TEST(ClearPalette, LiftsEachTextColourJustEnoughInItsOwnHue) {
  const Palette& vga = vga_default_palette();
  const Palette& clear = clear_palette();
  const Rgb6 black{};
  std::vector<int> lifted;
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    const std::span<const int> text = text_colours();
    if (std::find(text.begin(), text.end(), i) == text.end()) {
      EXPECT_EQ(clear[i], vga[i]);
      continue;
    }
    EXPECT_GE(contrast_ratio(clear[i], black), kClearContrast);
    if (contrast_ratio(vga[i], black) >= kClearContrast) {
      EXPECT_EQ(clear[i], vga[i]);
      continue;
    }
    lifted.push_back(i);
    EXPECT_LT(contrast_ratio(clear[i], black), kClearContrast + 0.5) << "lifted too far";
    const std::optional<double> before = hue_of(vga[i]), after = hue_of(clear[i]);
    ASSERT_EQ(before.has_value(), after.has_value());
    if (before) {
      const double turn = std::fabs(*before - *after);
      EXPECT_LE(std::min(turn, 360 - turn), 4) << "hue " << *before << " became " << *after;
    }
  }
  EXPECT_EQ(lifted, (std::vector<int>{1, 4, 6, 9, 110, 130}));
  EXPECT_EQ(&palette_for(PaletteChoice::kDefault), &vga);
  EXPECT_EQ(&palette_for(PaletteChoice::kClear), &clear);
}

}  // namespace
}  // namespace tavek
