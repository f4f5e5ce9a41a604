#include "text/ascii.hpp"

#include <gtest/gtest.h>

namespace tavek {
namespace {

// Only A-Z fold, whatever the locale: a byte of code page 437 or of UTF-8
// (É is 0x90 in one, C3 89 in the other) is never another's letter.
TEST(Ascii, LetterCaseFoldsAToZAlone) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Scores.VKD", "scores.vkd", true},
      {"BACK.VKD", "Back.vkd", true},
      {"Scores.VKD", "Scores.VKD.", false},
      {"", "", true},
      {"[", "{", false},  // one apart from a letter pair, yet no letters
      {"\xc3\x89", "\xc3\xa9", false},
      {"\x90", "\x82", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
  EXPECT_EQ(lower_case("LEVEL9.LEV \xc3\x89@[Z]"), "level9.lev \xc3\x89@[z]");
}

TEST(Ascii, TrimTakesBlanksFromBothEndsOnly) {
  EXPECT_EQ(trim(" \t key = value \r"), "key = value");
  EXPECT_EQ(trim("\r\n"), "\n");
  EXPECT_EQ(trim(" \t\r "), "");
  EXPECT_EQ(trim("word"), "word");
}

}  // namespace
}  // namespace tavek
