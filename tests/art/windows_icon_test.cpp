#include "art/windows_icon.hpp"

#include <gtest/gtest.h>

namespace tavek::art {
namespace {

unsigned u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return u16(b, at) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

// An image whose every pixel says where it is: red its column, green its row.
RgbImage coordinates(int side) {
  RgbImage image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 3)};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * side + x) * 3;
      image.rgb[at] = static_cast<std::uint8_t>(x);
      image.rgb[at + 1] = static_cast<std::uint8_t>(y);
      image.rgb[at + 2] = 7;
    }
  }
  return image;
}

// The directory names each image by its size (256 as 0) and points at its
// bitmap; each bitmap holds its rows bottom first, blue first, opaque, with
// a mask of whole 32-bit words a row.
TEST(WindowsIcon, EachImageIsAnOpaqueBitmapWhereTheDirectorySays) {
  const std::vector<RgbImage> images = {coordinates(16), coordinates(48), coordinates(256)};
  const std::vector<std::uint8_t> ico = encode_ico(images);
  ASSERT_GE(ico.size(), 6u + 16u * 3);
  EXPECT_EQ(u16(ico, 0), 0u);
  EXPECT_EQ(u16(ico, 2), 1u) << "an icon, not a cursor";
  ASSERT_EQ(u16(ico, 4), 3u);
  std::size_t end = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(images[i].width);
    const std::size_t entry = 6 + 16 * i;
    const int side = images[i].width;
    EXPECT_EQ(ico[entry], side == 256 ? 0 : side);
    EXPECT_EQ(ico[entry + 1], side == 256 ? 0 : side);
    EXPECT_EQ(u16(ico, entry + 6), 32u);
    const std::uint32_t bytes = u32(ico, entry + 8), offset = u32(ico, entry + 12);
    EXPECT_EQ(offset, end) << "the bitmaps follow one another";
    const std::size_t mask_row = static_cast<std::size_t>((side + 31) / 32) * 4;
    EXPECT_EQ(bytes, 40 + side * side * 4 + mask_row * side);
    EXPECT_EQ(u32(ico, offset + 4), static_cast<std::uint32_t>(side));
    EXPECT_EQ(u32(ico, offset + 8), static_cast<std::uint32_t>(side * 2)) << "colours and mask";
    // The first pixel stored is the bottom row's first: x 0, y side - 1.
    const std::size_t first = offset + 40;
    EXPECT_EQ(ico[first], 7);
    EXPECT_EQ(ico[first + 1], side - 1);
    EXPECT_EQ(ico[first + 2], 0);
    EXPECT_EQ(ico[first + 3], 0xFF);
    // The last pixel is the top row's last.
    const std::size_t last = first + static_cast<std::size_t>(side) * side * 4 - 4;
    EXPECT_EQ(ico[last + 1], 0);
    EXPECT_EQ(ico[last + 2], side - 1);
    end = offset + bytes;
  }
  EXPECT_EQ(ico.size(), end);
}

}  // namespace
}  // namespace tavek::art
