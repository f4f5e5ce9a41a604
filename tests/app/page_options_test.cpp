#include <gtest/gtest.h>

#include "app/options.hpp"

namespace tavek {
namespace {

// The page's address is read by the command line's parser: what the command
// line refuses, the page refuses with the same words, and what only the
// command line can do is refused on a page.
TEST(PageOptions, ReadsTheAddressAsTheCommandLineDoes) {
  struct Case {
    std::vector<std::string> args;
    bool read;
    std::string error = "";  // empty: the command line's own words
  };
  const std::vector<Case> cases = {
      {.args = {"--seed", "7", "--clock", "12:00:00.50", "--volume", "70", "--mute"}, .read = true},
      {.args = {"--game-dir", "/game", "--seed", "-3.5"}, .read = true},
      {.args = {"--palette", "clear", "--mute"}, .read = true},
      {.args = {"--palette", "bright"}, .read = false},
      {.args = {"--seed", "1e40"}, .read = false},
      {.args = {"--seed", "inf"}, .read = false},
      {.args = {"--seed", "nan"}, .read = false},
      {.args = {"--seed", ""}, .read = false},
      {.args = {"--volume", "70.9"}, .read = false},
      {.args = {"--volume", "101"}, .read = false},
      {.args = {"--clock", "24:00:00"}, .read = false},
      {.args = {"--seed"}, .read = false},
      {.args = {"--speed", "2"}, .read = false},
      {.args = {"--keys", "k.txt"}, .read = false, .error = "no flag \"--keys\" on a page"},
      {.args = {"--seed", "7", "--headless"},
       .read = false,
       .error = "no flag \"--headless\" on a page"},
      {.args = {"--check-data"}, .read = false, .error = "no flag \"--check-data\" on a page"},
      {.args = {"--fullscreen"}, .read = false, .error = "no flag \"--fullscreen\" on a page"},
      // A page has no key script and writes no screens.
      {.args = {"--replace-shots"},
       .read = false,
       .error = "no flag \"--replace-shots\" on a page"},
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.args);
    std::string page_error, line_error;
    const auto page = parse_page_options(c.args, page_error);
    const auto line = parse_options(c.args, line_error);
    EXPECT_EQ(page.has_value(), c.read) << what << ": " << page_error;
    if (c.read) continue;
    EXPECT_EQ(page_error, c.error.empty() ? line_error : c.error) << what;
    EXPECT_FALSE(page_error.empty()) << what;
  }
}

TEST(PageOptions, GivesTheValuesTheCommandLineGives) {
  std::string error;
  const auto page = parse_page_options(
      {"--seed", "7", "--clock", "12:00:00", "--volume", "0", "--palette", "clear"}, error);
  ASSERT_TRUE(page) << error;
  EXPECT_EQ(page->seed, 7.0f);
  EXPECT_DOUBLE_EQ(*page->clock_s, 12 * 3600);
  EXPECT_EQ(page->volume, 0);
  EXPECT_EQ(page->palette, PaletteChoice::kClear);
  EXPECT_FALSE(page->mute);
}

}  // namespace
}  // namespace tavek
