#ifdef TAVEK_HAVE_SDL
#include "platform/sdl/screenshot.hpp"

#include <gtest/gtest.h>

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
  fs::create_symlink(scratch.path() / "nothing.png", folder / "tavek-003.png");
  scratch.write("photo.png", "a photo");
  fs::create_symlink(scratch.path() / "photo.png", folder / "tavek-004.png");
  const std::optional<fs::path> saved = save_screenshot(frame, PixelAspect::Crt, folder, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(*saved, folder / "tavek-005.png");
  EXPECT_FALSE(fs::exists(scratch.path() / "nothing.png"));
  EXPECT_EQ(fs::file_size(scratch.path() / "photo.png"), 7u);

  scratch.write("file", "not a folder");
  EXPECT_FALSE(save_screenshot(frame, PixelAspect::Crt, scratch.path() / "file" / "tavek", error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavek
#endif
