/*
 * Checks sample entries of the default palette, whose components run from 0 to 63, and the scaling
 * of such components to the range 0 to 255.
 */
#include "services/palette.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavek
