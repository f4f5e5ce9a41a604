#include "art/icon.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>

namespace tavek::art {
namespace {

using Colour = std::array<std::uint8_t, 3>;

Colour pixel(const RgbImage& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

// A phone may cut the home screen's icon to a circle of four fifths of its
// side: the drawing must stand whole inside that circle, and what lies
// around it must be sky, not the frame the desktop's icon has.
TEST(MaskableIcon, HoldsTheDrawingWholeInsideTheCircleAPhoneKeeps) {
  const RgbImage drawing = icon_image(kIconSide);
  const RgbImage icon = maskable_icon_image();
  ASSERT_EQ(icon.width, kMaskableIconSide);
  ASSERT_EQ(icon.height, kMaskableIconSide);
  const int block = 4;
  const int margin = (kMaskableIconSide - kIconSide * block) / 2;
  const double centre = kMaskableIconSide / 2.0;
  const double kept = 0.4 * kMaskableIconSide;
  const Colour frame = pixel(drawing, 0, kIconSide / 2);
  const Colour frame_inner = pixel(drawing, 1, kIconSide / 2);
  for (int y = 0; y < kMaskableIconSide; ++y) {
    for (int x = 0; x < kMaskableIconSide; ++x) {
      const int dx = (x - margin) / block, dy = (y - margin) / block;
      const bool drawn = x >= margin && y >= margin && dx >= 2 && dy >= 2 && dx < kIconSide - 2 &&
                         dy < kIconSide - 2;
      const Colour here = pixel(icon, x, y);
      if (drawn) {
        ASSERT_EQ(here, pixel(drawing, dx, dy)) << "at " << x << ", " << y;
        ASSERT_LE(std::hypot(x + 0.5 - centre, y + 0.5 - centre), kept) << "at " << x << ", " << y;
      } else {
        ASSERT_NE(here, frame) << "the frame at " << x << ", " << y;
        ASSERT_NE(here, frame_inner) << "the frame at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace tavek::art
