/*
 * Checks the files a screen is written to, by reading them back from temporary folders. The name's
 * ending picks the format, PNG or the picture file, and any failure comes back as false with a
 * message in error. The tests cover the size limit for each kind, the exact layout of both
 * formats, and what happens to a file, link or device that already has the name.
 */
#include "platform/screen_file.hpp"

#include <gtest/gtest.h>

#include "formats/picture_file.hpp"
#include "formats/png_file.hpp"
#include "formats/regular_file.hpp"
#include "services/game_folder.hpp"
#include "services/palette.hpp"
#include "support/headless_device.hpp"
#include "support/png_reader.hpp"
#include "support/windows_skips.hpp"

namespace tavek {
namespace {

using testing::read_png_rgb;
using testing::TempFolder;

// The bound on a script's screens counts each at the most its kind of file
// can take: a screen of noise in every colour, which nothing compresses,
// stays within it.
TEST(ScreenFile, NoScreenTakesMoreThanTheLargestOfItsKind) {
  TempFolder folder;
  Pixels pixels{};
  // A fixed start gives the same noise on every run.
  std::uint32_t noise = 12345;
  for (auto& pixel : pixels) {
    noise = noise * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat quickly: the lowest
    // byte has a period of at most 256, a pattern that would compress well.
    pixel = static_cast<std::uint8_t>(noise >> 24);
  }
  const Frame frame{pixels, vga_default_palette(), 1};
  for (const char* name : {"noise.png", "noise.vkd"}) {
    std::string error;
    ASSERT_TRUE(write_screen_file(folder.path() / name, frame, error)) << error;
    const std::uintmax_t size = std::filesystem::file_size(folder.path() / name);
    EXPECT_LE(size, largest_screen_file_bytes(name)) << name;
    // Without this lower bound the limit above could pass merely because the pixels had shrunk;
    // 64,000 pixels of one byte each must take more than that once the headers are added.
    EXPECT_GT(size, 64000u) << name << ": the noise was compressed";
  }
}

TEST(ScreenFile, WritesPngOrPictureFileByTheNamesEnding) {
  TempFolder folder;
  Pixels pixels{};
  // Every palette index occurs, and the last pixel, 63999, has index 255.
  for (int i = 0; i < kScreenBytes; ++i) pixels[i] = static_cast<std::uint8_t>(i % 256);
  const Frame frame{pixels, vga_default_palette(), 1};
  std::string error;

  ASSERT_TRUE(write_screen_file(folder.path() / "shot.PNG", frame, error)) << error;
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = read_png_rgb(folder.path() / "shot.PNG", width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  // Three bytes a pixel: the colour of pixel 63999 starts at byte 191997.
  for (int i : {0, 1, 4, 40, 79, 255, 63999}) {
    const Rgb6 c = vga_default_palette()[pixels[i]];
    EXPECT_EQ(rgb[3 * i], dac_to_8bit(c.r)) << i;
    EXPECT_EQ(rgb[3 * i + 1], dac_to_8bit(c.g)) << i;
    EXPECT_EQ(rgb[3 * i + 2], dac_to_8bit(c.b)) << i;
  }

  // The screen is stored as what it is: 8-bit palette indices and a PLTE of
  // its 256 colours.
  const auto png = read_file_bytes(folder.path() / "shot.PNG");
  // 33 bytes are the PNG signature (8) and the IHDR chunk (25); 12 are the length, type and
  // checksum of PLTE, and 768 its colours. PLTE's length therefore starts at byte 33 and its type
  // at 37.
  ASSERT_TRUE(png && png->size() > 33 + 12 + 768);
  EXPECT_EQ((*png)[24], 8) << "bit depth";
  EXPECT_EQ((*png)[25], 3) << "colour type: palette";
  EXPECT_EQ(std::string(png->begin() + 37, png->begin() + 41), "PLTE");
  // The low two bytes of the big-endian length: 3 * 256 + 0.
  EXPECT_EQ(((*png)[35] << 8) | (*png)[36], 768) << "256 colours";

  ASSERT_TRUE(write_screen_file(folder.path() / "shot.vkd", frame, error)) << error;
  const auto bytes = read_file_bytes(folder.path() / "shot.vkd");
  ASSERT_TRUE(bytes);
  // A header of 7 bytes, then the 64,000 pixels as they are. The size in bytes 5 and 6 has its low
  // byte first: 0x00, 0xFA.
  ASSERT_EQ(bytes->size(), 64007u);
  EXPECT_EQ((*bytes)[0], kPictureMarker);
  EXPECT_EQ((*bytes)[5] | ((*bytes)[6] << 8), 64000);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bytes->begin() + 7));

  // An unknown ending and a missing folder are both reported by the return value, not thrown.
  EXPECT_FALSE(write_screen_file(folder.path() / "shot.bmp", frame, error));
  EXPECT_FALSE(write_screen_file(folder.path() / "no/such/dir/shot.png", frame, error));
}

// A screen written again replaces the old file whole, keeping its mode, and
// leaves nothing beside it; a device is written into and stays what it was; a
// link is replaced itself, never written through. Keeping what is there
// refuses every name where something stands, a dangling link included.
TEST(ScreenFile, AScreenWrittenAgainReplacesTheOldFileWhole) {
  TAVEK_SKIP_ON_WINDOWS_LINKS();
  TempFolder folder;
  TempFolder elsewhere;
  Pixels pixels{};
  pixels[0] = 9;
  const Frame frame{pixels, vga_default_palette(), 1};
  const std::string picture = [&] {
    const std::vector<std::uint8_t> bytes = encode_picture_file(pixels);
    return std::string(bytes.begin(), bytes.end());
  }();
  // A file that can't be read gives a text that no expected content equals, so the comparison
  // fails with a readable message.
  auto text_of = [](const std::filesystem::path& path) {
    const auto bytes = read_file_bytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
  };
  folder.write("old.vkd", "an older screen");
  std::filesystem::permissions(folder.path() / "old.vkd", std::filesystem::perms(0600));
  elsewhere.write("target.vkd", "what the link points at");
  std::filesystem::create_symlink(elsewhere.path() / "target.vkd", folder.path() / "link.vkd");
  std::filesystem::create_symlink("/dev/null", folder.path() / "null.vkd");
  std::filesystem::create_symlink(elsewhere.path() / "none.vkd", folder.path() / "dangling.vkd");
  std::string error;
  // These refusals come before the writes that replace, while the old contents are still there to
  // be checked.
  for (const char* name : {"old.vkd", "link.vkd", "dangling.vkd"}) {
    EXPECT_FALSE(write_screen_file(folder.path() / name, frame, error, ExistingFile::Keep)) << name;
    EXPECT_NE(error.find("it is there already"), std::string::npos) << error;
  }
  EXPECT_EQ(text_of(folder.path() / "old.vkd"), "an older screen");
  // exists() follows links, so this shows that the refused write did not create the dangling
  // link's target.
  EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "none.vkd"));
  // A link that leads to a device is accepted even with Keep, since writing into the device
  // replaces nothing.
  ASSERT_TRUE(write_screen_file(folder.path() / "null.vkd", frame, error, ExistingFile::Keep));
  for (const char* name : {"old.vkd", "new.vkd", "link.vkd", "null.vkd", "dangling.vkd"}) {
    ASSERT_TRUE(write_screen_file(folder.path() / name, frame, error)) << name << ": " << error;
  }

  EXPECT_EQ(text_of(folder.path() / "old.vkd"), picture);
  EXPECT_EQ(std::filesystem::status(folder.path() / "old.vkd").permissions(),
            std::filesystem::perms(0600));
  EXPECT_EQ(text_of(folder.path() / "new.vkd"), picture);
  // is_symlink() looks at the name itself, so link.vkd must now be a regular entry, with its
  // former target unchanged.
  EXPECT_FALSE(std::filesystem::is_symlink(folder.path() / "link.vkd"));
  EXPECT_EQ(text_of(folder.path() / "link.vkd"), picture);
  EXPECT_EQ(text_of(elsewhere.path() / "target.vkd"), "what the link points at");
  EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "none.vkd"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no set order. Exactly these five names also show that no temporary
  // file was left behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling.vkd", "link.vkd", "new.vkd", "null.vkd",
                                             "old.vkd"}));
}

}  // namespace
}  // namespace tavek
