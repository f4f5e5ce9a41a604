/*
 * Runs text_as_utf8 over a table of byte strings and compares each result with the expected UTF-8.
 * A leading mark picks the decoding and is dropped; bytes without one come back unchanged, even
 * where they are not UTF-8.
 */
#include "formats/text_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavek {
namespace {

// Each way Windows' editors and shells save "scale = 3", and the odd corners
// of UTF-16: the text comes out as UTF-8 without its mark.
TEST(TextEncoding, MarkedUtf8AndUtf16BecomeUtf8WithoutTheirMark) {
  using namespace std::string_literals;
  // Rows with zero bytes carry the s suffix, since a plain literal would end at the first zero.
  // The pair row reads 3D D8 00 DE as D83D DE00: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, in
  // UTF-8 F0 9F 98 80.
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"no mark: as it stands", "scale = 3\r\n", "scale = 3\r\n"},
      {"no mark, not UTF-8: as it stands", "caf\xE9", "caf\xE9"},
      {"UTF-8 behind its mark (Notepad)", "\xEF\xBB\xBFscale = 3\r\n", "scale = 3\r\n"},
      {"only the first mark goes", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
      {"UTF-16 little-endian (PowerShell 5.1)",
       "\xFF\xFEs\0=\0 \0"
       "3\0\r\0\n\0"s,
       "s= 3\r\n"},
      {"UTF-16 big-endian",
       "\xFE\xFF\0s\0=\0"
       "3"s,
       "s=3"},
      {"letters beyond ASCII", "\xFF\xFE\xFC\0\x2D\x4E"s, "\xC3\xBC\xE4\xB8\xAD"},
      {"a surrogate pair is one letter", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"half a pair alone is U+FFFD", "\xFF\xFE\x3D\xD8x\0"s, "\xEF\xBF\xBDx"},
      {"a low half first is U+FFFD", "\xFF\xFE\x00\xDEx\0"s, "\xEF\xBF\xBDx"},
      {"an odd last byte is dropped", "\xFF\xFEx\0y"s, "x"},
      {"the mark alone is empty", "\xFF\xFE", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text_as_utf8(c.bytes), c.text) << c.what;
}

}  // namespace
}  // namespace tavek
