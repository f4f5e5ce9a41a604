#include "platform/screen_file.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include "formats/picture_file.hpp"
#include "formats/png_file.hpp"
#include "services/game_folder.hpp"
#include "services/palette.hpp"
#include "support/headless_device.hpp"

namespace tavek {
namespace {

using testing::TempFolder;

std::vector<std::uint8_t> read_png_rgb(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

TEST(ScreenFile, WritesPngOrPictureFileByTheNamesEnding) {
  TempFolder folder;
  Pixels pixels{};
  for (int i = 0; i < kScreenBytes; ++i) pixels[i] = static_cast<std::uint8_t>(i % 256);
  const Frame frame{pixels, vga_default_palette(), 1};
  std::string error;

  ASSERT_TRUE(write_screen_file(folder.path() / "shot.PNG", frame, error)) << error;
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = read_png_rgb(folder.path() / "shot.PNG", width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  for (int i : {0, 1, 4, 40, 79, 255, 63999}) {
    const Rgb6 c = vga_default_palette()[pixels[i]];
    EXPECT_EQ(rgb[3 * i], dac_to_8bit(c.r)) << i;
    EXPECT_EQ(rgb[3 * i + 1], dac_to_8bit(c.g)) << i;
    EXPECT_EQ(rgb[3 * i + 2], dac_to_8bit(c.b)) << i;
  }

  ASSERT_TRUE(write_screen_file(folder.path() / "shot.vkd", frame, error)) << error;
  const auto bytes = read_file_bytes(folder.path() / "shot.vkd");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 64007u);
  EXPECT_EQ((*bytes)[0], kPictureMarker);
  EXPECT_EQ((*bytes)[5] | ((*bytes)[6] << 8), 64000);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bytes->begin() + 7));

  EXPECT_FALSE(write_screen_file(folder.path() / "shot.bmp", frame, error));
  EXPECT_FALSE(write_screen_file(folder.path() / "no/such/dir/shot.png", frame, error));
}

}  // namespace
}  // namespace tavek
