#ifdef TAVEK_HAVE_SDL
#include "platform/sdl/screenshot.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <utility>
#include <vector>

#include "support/headless_device.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

// F12 saves into a folder that need not be there yet (the pictures folder's
// tavek/ on a first screenshot), numbering its files, passes over names
// where anything stands (a link to nothing included, which once stopped
// every later F12) without writing through it, and says why when the folder
// cannot be made.
TEST(Screenshot, MakesItsFolderAndNumbersItsFiles) {
  testing::TempFolder scratch;
  static const Pixels kPixels{};
  static const Palette kPalette{};
  const Frame frame{kPixels, kPalette, 1};
  const fs::path folder = scratch.path() / "Pictures" / "tavek";
  std::string error;
  for (const char* name : {"tavek-001.png", "tavek-002.png"}) {
    const std::optional<fs::path> saved = save_screenshot(frame, PixelAspect::Crt, folder, error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(*saved, folder / name);
    EXPECT_GT(fs::file_size(*saved), 0u);
  }
  scratch.write("photo.png", "a photo");
#ifdef _WIN32
  // Links need a privilege there: files stand at the names instead.
  std::ofstream(folder / "tavek-003.png") << "taken";
  std::ofstream(folder / "tavek-004.png") << "taken";
#else
  fs::create_symlink(scratch.path() / "nothing.png", folder / "tavek-003.png");
  fs::create_symlink(scratch.path() / "photo.png", folder / "tavek-004.png");
#endif
  const std::optional<fs::path> saved = save_screenshot(frame, PixelAspect::Crt, folder, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(*saved, folder / "tavek-005.png");
  EXPECT_FALSE(fs::exists(scratch.path() / "nothing.png"));
  EXPECT_EQ(fs::file_size(scratch.path() / "photo.png"), 7u);

  scratch.write("file", "not a folder");
  EXPECT_FALSE(save_screenshot(frame, PixelAspect::Crt, scratch.path() / "file" / "tavek", error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

// F12 saves the screen as the window shows it: every pixel of the picture
// read back is its screen pixel's colour, 5 wide and 6 tall with CRT pixels,
// 5 by 5 with square ones.
TEST(Screenshot, EveryPixelIsItsScreenPixelEnlarged) {
  testing::TempFolder scratch;
  Pixels pixels{};
  for (int i = 0; i < kScreenBytes; ++i)
    pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 320) % 256);
  Palette palette{};
  for (int i = 0; i < 256; ++i) {
    palette[i] = Rgb6{static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4),
                      static_cast<std::uint8_t>(63 - i % 64)};
  }
  const Frame frame{pixels, palette, 1};
  for (const auto& [aspect, down] : {std::pair{PixelAspect::Crt, 6}, {PixelAspect::Square, 5}}) {
    std::string error;
    const std::optional<fs::path> saved = save_screenshot(frame, aspect, scratch.path(), error);
    ASSERT_TRUE(saved) << error;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, saved->string().c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, 1600u);
    ASSERT_EQ(image.height, 200u * down);
    int wrong = 0;
    for (std::size_t y = 0; y < image.height; ++y) {
      for (std::size_t x = 0; x < image.width; ++x) {
        const Rgb6 c = palette[pixels[y / down * kScreenWidth + x / 5]];
        const std::uint8_t* got = &rgb[(y * image.width + x) * 3];
        if (got[0] != dac_to_8bit(c.r) || got[1] != dac_to_8bit(c.g) ||
            got[2] != dac_to_8bit(c.b)) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike their screen pixel, " << (down == 6 ? "CRT" : "square");
  }
}

}  // namespace
}  // namespace tavek
#endif
