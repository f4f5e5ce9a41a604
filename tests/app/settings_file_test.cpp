/*
 * Checks how the text of a settings file turns into AppOptions, with one warning on a stream for
 * each line that cannot be used. apply_settings takes the text itself, and apply_settings_file
 * takes a path and must also cope with a missing file and with several encodings. Both write into
 * options the caller owns, so values already there stay unless a good line replaces them. Those
 * options can then be handed to parse_options as its starting point, which is how flags come to
 * win over the file.
 */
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
  // Must stop the test on a mismatch, since the loop below uses the index of one list in the
  // other.
  ASSERT_EQ(warnings.size(), expected_lines.size()) << err.str();
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    // rfind with position 0 can match only at the start, so this is a starts-with test. The line
    // numbers count blank and comment lines as well: the first bad line is the ninth of the text.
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
  // Read second, into the same options, so the missing file must also leave the values of the
  // first one alone.
  apply_settings_file(folder.path() / "none.conf", settings, err);
  EXPECT_EQ(err.str(), "") << "a missing file holds no settings";

  std::string error;
  // The settings go in as the base and the flags are laid over them: volume 20 becomes 70,
  // --window undoes fullscreen = yes, and mute, which has no flag here, is carried through.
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

// tavek.conf as Windows' editors and shells save it, in each encoding with a
// mark and with CR LF, and with a folder of this system's own: every line is
// read and none is warned about.
TEST(SettingsFile, AFileSavedWithAByteOrderMarkAndCrLfIsReadWhole) {
#ifdef _WIN32
  const std::string folder = "C:\\Shots\\t\xC3\xBC";  // "C:\Shots\tü"
#else
  const std::string folder = "/shots/t\xC3\xBC";
#endif
  const std::string lines = "scale = 3\r\nscreenshots = " + folder + "\r\nmute = yes\r\n";
  // The same lines in UTF-16, the letter beyond ASCII as its one unit.
  const auto utf16 = [&](bool little) {
    // The byte order mark comes first and tells the reader the order of the bytes in every unit
    // after it.
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    const std::string ascii = lines.substr(0, lines.find('\xC3'));
    // Skips both UTF-8 bytes of the letter, C3 BC, which is U+00FC. The split expects just one
    // letter beyond ASCII in the lines; a second would be widened byte by byte into wrong units.
    const std::string rest = lines.substr(lines.find('\xC3') + 2);
    // Appends one 16-bit unit: 0xFC becomes FC 00 in little-endian order and 00 FC in big-endian.
    const auto unit = [&](char16_t u) {
      const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
      bytes += little ? low : high;
      bytes += little ? high : low;
    };
    for (const char c : ascii) unit(static_cast<unsigned char>(c));
    unit(0xFC);
    for (const char c : rest) unit(static_cast<unsigned char>(c));
    return bytes;
  };
  const struct {
    const char* what;
    // A std::string because UTF-16 text of ASCII letters is full of zero bytes, where a C string
    // would end.
    std::string bytes;
  } cases[] = {
      {"UTF-8 with CR LF", lines},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + lines},
      {"UTF-16 little-endian with its mark", utf16(true)},
      {"UTF-16 big-endian with its mark", utf16(false)},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder_of_file;
    folder_of_file.write("tavek.conf", c.bytes);
    AppOptions options;
    std::ostringstream err;
    apply_settings_file(folder_of_file.path() / "tavek.conf", options, err);
    EXPECT_EQ(err.str(), "") << c.what;
    EXPECT_EQ(options.scale, 3) << c.what;
    // The folder is UTF-8 in all four cases, so the UTF-16 files have to be converted, not just
    // stripped of their mark.
    EXPECT_EQ(options.screenshot_dir, folder) << c.what;
    EXPECT_TRUE(options.mute) << c.what;
    EXPECT_TRUE(check_settings_file(folder_of_file.path() / "tavek.conf").empty()) << c.what;
  }
}

// The screenshots folder is a full path as this system writes one, or one
// from the home folder; anything that depends on where the game was started
// is refused, with the forms it takes named.
TEST(SettingsFile, ScreenshotsNeedAFullPathAsTheSystemSpellsIt) {
  // A tilde counts as the home folder only alone or before a separator, so ~shots is refused. On
  // Windows, C:Shots depends on the current folder of that drive and \Shots on the current drive,
  // so neither is a full path.
  const struct {
    const char* folder;
    bool taken;
  } cases[] = {
      {"~", true},
      {"~/shots", true},
      {"shots", false},
      {"~shots", false},
      {"./shots", false},
#ifdef _WIN32
      {"C:\\Shots", true},
      {"D:\\x", true},
      {"C:/Shots2", true},
      {"~\\Bilder", true},
      {"\\\\server\\share\\shots", true},
      {"C:Shots", false},
      {"\\Shots", false},
#else
      {"/shots", true},  {"C:\\Shots", false}, {"~\\Bilder", false},
#endif
  };
  for (const auto& c : cases) {
    // Starts without a folder each time, so has_value tells whether this one line was taken.
    AppOptions options;
    std::ostringstream err;
    apply_settings(std::string("screenshots = ") + c.folder, "tavek.conf", options, err);
    EXPECT_EQ(options.screenshot_dir.has_value(), c.taken) << c.folder << ": " << err.str();
    if (!c.taken) {
#ifdef _WIN32
      EXPECT_NE(err.str().find("(C:\\... or ~\\...)"), std::string::npos) << err.str();
#else
      EXPECT_NE(err.str().find("(/... or ~/...)"), std::string::npos) << err.str();
#endif
    }
  }
}

}  // namespace
}  // namespace tavek
