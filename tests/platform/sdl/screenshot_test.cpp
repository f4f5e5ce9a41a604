#ifdef TAVEK_HAVE_SDL
#include "platform/sdl/screenshot.hpp"

#include <gtest/gtest.h>

#include "support/headless_device.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

// F12 saves into a folder that need not be there yet (the pictures folder's
// tavek/ on a first screenshot), numbering its files, and says why when the
// folder cannot be made.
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

  scratch.write("file", "not a folder");
  EXPECT_FALSE(save_screenshot(frame, PixelAspect::Crt, scratch.path() / "file" / "tavek", error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavek
#endif
