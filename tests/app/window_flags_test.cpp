/*
 * Follows the window flags from the command line to the code that opens the window. The first two
 * tests stop at parse_options: defaults, values taken, repeats and refusals. The last hands the
 * parsed options to run_tavek with a window opener that records its WindowSettings and then fails,
 * so no real window is needed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/options.hpp"
#include "app/run.hpp"
#include "support/headless_device.hpp"

namespace tavek {
namespace {

TEST(WindowFlags, ParseIntoTheOptions) {
  std::string error;
  const std::optional<AppOptions> plain = parse_options({}, error);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->square_pixels);
  EXPECT_FALSE(plain->fullscreen);
  EXPECT_EQ(plain->volume, 50);
  EXPECT_FALSE(plain->mute);
  // 0 lies outside the 1 to 10 that --scale takes, so it can stand for no scale having been asked
  // for.
  EXPECT_EQ(plain->scale, 0);
  EXPECT_EQ(plain->palette, PaletteChoice::kDefault);

  const std::optional<AppOptions> set =
      parse_options({"--aspect", "square", "--fullscreen", "--volume", "100", "--mute", "--scale",
                     "3", "--palette", "clear"},
                    error);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->palette, PaletteChoice::kClear);
  EXPECT_EQ(set->scale, 3);
  EXPECT_TRUE(set->square_pixels);
  EXPECT_TRUE(set->fullscreen);
  EXPECT_EQ(set->volume, 100);
  EXPECT_TRUE(set->mute);

  // Flags are applied from left to right: crt replaces square, and --window takes back
  // --fullscreen.
  const std::optional<AppOptions> last_wins =
      parse_options({"--aspect", "square", "--aspect", "crt", "--fullscreen", "--window"}, error);
  ASSERT_TRUE(last_wins) << error;
  EXPECT_FALSE(last_wins->square_pixels);
  EXPECT_FALSE(last_wins->fullscreen);
}

TEST(WindowFlags, RefuseValuesTheyCannotUse) {
  // The whole word has to be a number, so 5x and 2.5 fail, and palette names are matched by case.
  const std::vector<std::vector<std::string>> bad = {
      {"--aspect"},       {"--aspect", "wide"},   {"--volume"},           {"--volume", "101"},
      {"--volume", "-1"}, {"--volume", "5x"},     {"--volume", "half"},   {"--volume", ""},
      {"--scale"},        {"--scale", "0"},       {"--scale", "11"},      {"--scale", "2.5"},
      {"--palette"},      {"--palette", "Clear"}, {"--palette", "vivid"},
  };
  for (const std::vector<std::string>& args : bad) {
    std::string error;
    EXPECT_FALSE(parse_options(args, error)) << args.back();
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
  }
}

TEST(WindowFlags, ReachTheWindowAndAWindowThatWillNotOpenEndsWithStatus2) {
  testing::TempFolder folder;
  folder.write("keys.txt", "seed 7\nclock 08:30:00\nkey Down\n");
  std::string error;
  AppOptions options = *parse_options(
      {"--game-dir", folder.path().string(), "--keys", (folder.path() / "keys.txt").string(),
       "--aspect", "square", "--fullscreen", "--volume", "30", "--mute", "--scale", "4"},
      error);
  // Stays empty until run_tavek calls the opener, so checking it for a value proves the call was
  // made.
  std::optional<WindowSettings> asked;
  auto no_window = [&](const WindowSettings& settings, std::ostream& err) {
    // Copied, so that the settings can still be read after run_tavek has returned.
    asked = settings;
    err << "tavek: cannot open a window\n";
    return std::unique_ptr<Platform>();
  };
  std::ostringstream out, err;
  EXPECT_EQ(run_tavek(options, out, err, no_window), 2);
  // The opener's line must be all there is: run_tavek adds no message of its own to a failed
  // opening.
  EXPECT_EQ(err.str(), "tavek: cannot open a window\n");
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->aspect, PixelAspect::Square);
  EXPECT_TRUE(asked->fullscreen);
  EXPECT_EQ(asked->volume, 30);
  EXPECT_TRUE(asked->mute);
  EXPECT_EQ(asked->scale, 4);
  // No --clock was given, so this comes from the key script: 08:30:00 is 8.5 * 3600 = 30600
  // seconds. Its seed and clock lines are not steps, which leaves the one key.
  EXPECT_EQ(asked->clock_s, 8.5 * 3600);
  EXPECT_EQ(asked->script.steps.size(), 1u);
  EXPECT_EQ(asked->game_dir, folder.path());

  // A build without a window says so.
  std::ostringstream err_without;
  EXPECT_EQ(run_tavek(options, out, err_without), 2);
  EXPECT_NE(err_without.str().find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace tavek
