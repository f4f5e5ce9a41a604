#include "art/icon.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/headless_device.hpp"
#include "support/png_reader.hpp"
#include "support/windows_skips.hpp"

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

#ifdef TAVEK_ICON_DIR
RgbImage read_png(const std::filesystem::path& path) {
  RgbImage image;
  image.rgb = tavek::testing::read_png_rgb(path, image.width, image.height);
  return image;
}

// The icon files the build writes for the desktop's icon theme: a PNG at
// every size it holds, each the drawing at that size, and the SVG, which
// rsvg (what desktops render SVG icons with) draws as the same pixels at
// every whole multiple of the drawing's size.
TEST(IconFiles, EverySizeAndTheSvgHoldTheSameDrawing) {
  const std::filesystem::path folder = TAVEK_ICON_DIR;
  for (const int size : kIconSizes) {
    const std::filesystem::path path = folder / ("tavek-" + std::to_string(size) + ".png");
    const RgbImage icon = read_png(path);
    ASSERT_EQ(icon.width, size) << path;
    ASSERT_EQ(icon.height, size) << path;
    EXPECT_EQ(icon.rgb, icon_image(size).rgb) << path << " is not the drawing";
  }
  TAVEK_SKIP_ON_WINDOWS_SHELL();
  tavek::testing::TempFolder rendered;
  for (const int size : {kIconSide, 2 * kIconSide, 4 * kIconSide}) {
    const std::filesystem::path png = rendered.path() / (std::to_string(size) + ".png");
    const std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " +
                                std::to_string(size) + " -o '" + png.string() + "' '" +
                                (folder / "tavek.svg").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const RgbImage icon = read_png(png);
    ASSERT_EQ(icon.width, size) << command;
    ASSERT_EQ(icon.height, size) << command;
    EXPECT_EQ(icon.rgb, icon_image(size).rgb) << "the SVG drawn at " << size << " pixels";
  }
}
#endif

}  // namespace
}  // namespace tavek::art
