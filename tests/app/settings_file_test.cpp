#include "app/settings_file.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/headless_device.hpp"

namespace tavek {
namespace {

TEST(SettingsFile, SetsTheWindowAndSkipsEachBadLineWithOneWarning) {
  const std::string text =
      "# my window\n"
      "aspect = square\n"
      "  fullscreen=yes   # for the big screen\n"
      "\n"
      "volume = 80\r\n"
      "scale = 3\n"
      "screenshots = ~/My Pictures/tavek\n"
      "palette = clear\n"
      "volume = loud\n"
      "mute\n"
      "colour = green\n"
      "aspect = wide\n"
      "mute = maybe\n"
      "volume = 101\n"
      "scale = 0\n"
      "screenshots = shots\n"
      "palette = bright\n";
  AppOptions options;
  std::ostringstream err;
  apply_settings(text, "tavek.conf", options, err);
  EXPECT_TRUE(options.square_pixels);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.volume, 80) << "a bad value leaves the setting as it was";
  EXPECT_FALSE(options.mute);
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(options.screenshot_dir, "~/My Pictures/tavek") << "a relative folder is refused";
  EXPECT_EQ(options.palette, PaletteChoice::kClear) << "a palette it has not is refused";

  std::vector<std::string> warnings;
  std::istringstream lines(err.str());
  for (std::string line; std::getline(lines, line);) warnings.push_back(line);
  const std::vector<std::string> expected_lines = {
      "line 9:",  "line 10:", "line 11:", "line 12:", "line 13:",
      "line 14:", "line 15:", "line 16:", "line 17:"};
  ASSERT_EQ(warnings.size(), expected_lines.size()) << err.str();
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    EXPECT_EQ(warnings[i].rfind("tavek: tavek.conf, " + expected_lines[i], 0), 0u) << warnings[i];
    EXPECT_NE(warnings[i].find("skipped"), std::string::npos) << warnings[i];
  }
}

TEST(SettingsFile, FlagsWinOverTheFile) {
  testing::TempFolder folder;
  folder.write("tavek.conf",
               "aspect = square\nfullscreen = yes\nvolume = 20\nmute = yes\nscale = 2\n"
               "palette = clear\n");
  AppOptions settings;
  std::ostringstream err;
  apply_settings_file(folder.path() / "tavek.conf", settings, err);
  apply_settings_file(folder.path() / "none.conf", settings, err);
  EXPECT_EQ(err.str(), "") << "a missing file holds no settings";

  std::string error;
  const std::optional<AppOptions> options = parse_options(
      {"--aspect", "crt", "--window", "--volume", "70", "--scale", "5", "--palette", "default"},
      error, settings);
  ASSERT_TRUE(options) << error;
  EXPECT_FALSE(options->square_pixels);
  EXPECT_FALSE(options->fullscreen);
  EXPECT_EQ(options->volume, 70);
  EXPECT_EQ(options->scale, 5);
  EXPECT_EQ(options->palette, PaletteChoice::kDefault);
  EXPECT_TRUE(options->mute) << "no flag said otherwise";
}

}  // namespace
}  // namespace tavek
