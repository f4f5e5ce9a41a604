#include "formats/shown_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavek {
namespace {

// What a message repeats of outside text: nothing in it reaches the
// terminal as a control, and every character of a language stays.
TEST(ShownText, ControlsAndBytesThatAreNoUtf8AreEscapedAndTextStays) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"title.png", "title.png"},
      {"\x1b[2J\x1b]0;T\x07.png", "\\x1B[2J\\x1B]0;T\\x07.png"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {"del\x7f", "del\\x7F"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      // U+009B, the one-byte CSI, written in UTF-8; then the byte alone.
      {"\xc2\x9b"
       "31m",
       "\\xC2\\x9B31m"},
      {"\x9b"
       "31m",
       "\\x9B31m"},
      // An overlong slash, a cut sequence, a surrogate, a byte of code page 437.
      {"\xc0\xaf", "\\xC0\\xAF"},
      {"\xe2\x82", "\\xE2\\x82"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"\x81"
       "ber",
       "\\x81ber"},
      {"C:\\Games\\tavek", "C:\\Games\\tavek"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown_text(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace tavek
