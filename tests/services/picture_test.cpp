/*
 * Checks how picture files reach the screen, from the file name through the header to the pixels.
 * Most tests write a file into the headless device's folder, load it by name and count colours on
 * the device's screen; the last one passes encoded bytes straight to the loader. Failures are
 * expected as FatalError carrying a fixed message and the file's name.
 */
#include "services/picture.hpp"

#include <gtest/gtest.h>

#include "formats/picture_file.hpp"
#include "services/errors.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek {
namespace {

using testing::count_colour;
using testing::HeadlessDevice;

// Builds a seven-byte header followed by data of a single colour. The length is stored low byte
// first, so 64000 (0xFA00) becomes 0x00, 0xFA. It is given apart from data_bytes so that a header
// can disagree with its file.
std::string picture_file(std::uint8_t marker, std::uint16_t length, std::size_t data_bytes,
                         std::uint8_t colour) {
  std::string file = {static_cast<char>(marker),
                      0x00,
                      static_cast<char>(0xA0),
                      0,
                      0,
                      static_cast<char>(length & 0xFF),
                      static_cast<char>(length >> 8)};
  file += std::string(data_bytes, static_cast<char>(colour));
  return file;
}

TEST(LoadPicture, CopiesWhatTheLengthSaysAndTheFileHolds) {
  const struct {
    const char* what;
    std::uint8_t marker;
    std::uint16_t length;
    std::size_t data_bytes;
    int pixels_loaded;
  } cases[] = {
      {"full screen", kPictureMarker, 64000, 64000, 64000},
      {"foreign marker", 0x42, 64000, 64000, 64000},
      {"short length", kPictureMarker, 320, 64000, 320},
      {"short file", kPictureMarker, 64000, 1000, 1000},
      {"length past the screen", kPictureMarker, 65535, 65535, 64000},
      {"no data", kPictureMarker, 64000, 0, 0},
  };
  for (const auto& c : cases) {
    HeadlessDevice d;
    d.folder.write("pic.vkd", picture_file(c.marker, c.length, c.data_bytes, 7));
    // Colour 3 marks what the load leaves alone. The pixels loaded are the least of the stated
    // length, the data present and the 64000 on the screen; the marker makes no difference.
    d.device.screen().fill(3);
    d.device.load_picture("pic.vkd");
    EXPECT_EQ(count_colour(d.device.screen(), 7), c.pixels_loaded) << c.what;
    EXPECT_EQ(count_colour(d.device.screen(), 3), 64000 - c.pixels_loaded) << c.what;
  }
}

TEST(LoadPicture, FindsNamesInAnyLetterCase) {
  HeadlessDevice d;
  d.folder.write("Back.vkd", picture_file(kPictureMarker, 64000, 64000, 5));
  for (const char* name : {"Back.vkd", "Back.VKD", "BACK.VKD", "back.vkd"}) {
    // Clearing first keeps the picture from the previous name from passing for this one.
    d.device.screen().fill(0);
    d.device.load_picture(name);
    EXPECT_EQ(count_colour(d.device.screen(), 5), 64000) << name;
  }
}

TEST(LoadPicture, FailsWithTheGamesMessages) {
  HeadlessDevice d;
  // The explicit size is needed because the text holds a zero byte, where a plain C string would
  // end. Three bytes are too few for the header.
  d.folder.write("header.vkd", std::string("\xFD\x00\xA0", 3));
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"missing.vkd", fatal::kFileNotFound}, {"header.vkd", fatal::kBadFileMode}};
  for (const auto& c : cases) {
    try {
      d.device.load_picture(c.name);
      // Reached only if the load returns without throwing, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_NE(error.where().find(c.name), std::string::npos) << error.where();
    }
  }
}

TEST(LoadPicture, ReadsBackWhatTheScreenFileWriterWrites) {
  HeadlessDevice d;
  Framebuffer source;
  // The cast wraps at 256, and since 7 is odd all 256 byte values appear before the pattern
  // repeats. A picture shifted by a few bytes would therefore not match.
  for (int i = 0; i < kScreenBytes; ++i) source.memory()[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> file = encode_picture_file(source.pixels());
  ASSERT_EQ(file.size(), 7u + 64000u);
  EXPECT_EQ(file[0], kPictureMarker);
  ASSERT_TRUE(load_picture_bytes(d.device.screen(), file));
  EXPECT_EQ(d.device.screen().pixels(), source.pixels());
}

}  // namespace
}  // namespace tavek
