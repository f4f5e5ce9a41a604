#include "services/font.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using tavek::Glyph;
using tavek::kFont;

bool Ink(const Glyph& glyph, int x, int y) { return (glyph[y] >> (7 - x)) & 1; }

int InkCount(const Glyph& glyph) {
  int count = 0;
  for (std::uint8_t row : glyph) count += std::popcount(row);
  return count;
}

bool IsBlank(const Glyph& glyph) { return InkCount(glyph) == 0; }

// Draws a glyph as text so a failing check shows the picture.
std::string Picture(const Glyph& glyph) {
  std::string text;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) text += Ink(glyph, x, y) ? '#' : '.';
    text += '\n';
  }
  return text;
}

bool IsLetterOrDigit(int ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

TEST(Font, OnlyNulSpaceAndNoBreakSpaceAreBlank) {
  for (int ch = 0; ch < 256; ++ch) {
    const bool should_be_blank = ch == 0x00 || ch == ' ' || ch == 0xFF;
    EXPECT_EQ(IsBlank(kFont[ch]), should_be_blank) << "0x" << std::hex << ch;
  }
}

TEST(Font, VisibleGlyphsArePairwiseDistinct) {
  // Printable ASCII above all must never share a picture, but nothing else
  // should either: two code points drawn alike would be a copy-paste slip.
  for (int a = 1; a < 255; ++a) {
    for (int b = a + 1; b < 255; ++b) {
      if (IsBlank(kFont[a]) || IsBlank(kFont[b])) continue;
      EXPECT_NE(kFont[a], kFont[b]) << "0x" << std::hex << a << " and 0x" << b << " look alike\n"
                                    << Picture(kFont[a]);
    }
  }
}

TEST(Font, LettersAndDigitsKeepTheRightColumnAndDescenderRowClear) {
  // Column 7 is the gap between neighbouring characters. Row 7 is the gap
  // between lines, used only by letters that hang below the baseline.
  const std::string descenders = "gjpqyQ";
  for (int ch = 0; ch < 128; ++ch) {
    if (!IsLetterOrDigit(ch)) continue;
    const Glyph& glyph = kFont[ch];
    for (int y = 0; y < 8; ++y) {
      EXPECT_FALSE(Ink(glyph, 7, y)) << "'" << char(ch) << "' touches column 7\n" << Picture(glyph);
    }
    const bool descends = descenders.find(char(ch)) != std::string::npos;
    EXPECT_EQ(glyph[7] != 0, descends) << "'" << char(ch) << "' row 7\n" << Picture(glyph);
    EXPECT_NE(glyph[6], 0) << "'" << char(ch) << "' does not reach the baseline\n"
                           << Picture(glyph);
  }
}

TEST(Font, SmallLettersSitBelowCapitalHeight) {
  // Small letters without ascenders leave rows 0-1 empty; capitals and
  // letters with ascenders start on row 0.
  const std::string ascenders = "bdfhklt";
  for (int ch = 'a'; ch <= 'z'; ++ch) {
    const Glyph& glyph = kFont[ch];
    const bool tall = ascenders.find(char(ch)) != std::string::npos;
    const bool dotted = ch == 'i' || ch == 'j';
    EXPECT_EQ(glyph[0] != 0, tall || dotted) << "'" << char(ch) << "'\n" << Picture(glyph);
    if (!tall) {
      EXPECT_EQ(glyph[1], 0) << "'" << char(ch) << "'\n" << Picture(glyph);
    }
  }
  for (int ch = 'A'; ch <= 'Z'; ++ch) {
    EXPECT_NE(kFont[ch][0], 0) << "'" << char(ch) << "'\n" << Picture(kFont[ch]);
  }
}

TEST(Font, AccentedSmallLettersShareTheBodyOfThePlainLetter) {
  struct Case {
    int accented;
    char plain;
  };
  const Case cases[] = {
      {0x81, 'u'}, {0x82, 'e'}, {0x83, 'a'}, {0x84, 'a'}, {0x85, 'a'}, {0x88, 'e'},
      {0x89, 'e'}, {0x8A, 'e'}, {0x93, 'o'}, {0x94, 'o'}, {0x95, 'o'}, {0x96, 'u'},
      {0x97, 'u'}, {0x98, 'y'}, {0xA0, 'a'}, {0xA2, 'o'}, {0xA3, 'u'}, {0xA4, 'n'},
  };
  for (const Case& c : cases) {
    const Glyph& accented = kFont[c.accented];
    const Glyph& plain = kFont[static_cast<unsigned char>(c.plain)];
    for (int y = 2; y < 8; ++y) {
      EXPECT_EQ(int{accented[y]}, int{plain[y]})
          << "0x" << std::hex << c.accented << " row " << y << "\n"
          << Picture(accented);
    }
    EXPECT_NE(accented[0] | accented[1], 0) << "0x" << std::hex << c.accented << " has no accent";
  }
}

// What leaves each side of a box-drawing cell.
enum Line { kNone, kSingle, kDouble };

// Ink a line leaves on the top or bottom edge: single lines run down columns
// 3-4, double lines down columns 1-2 and 5-6.
int EdgeRow(Line line) { return line == kSingle ? 0b00011000 : line == kDouble ? 0b01100110 : 0; }

// Ink a line leaves on the left or right edge, one bit per row (bit y for row
// y): single lines run along row 3, double lines along rows 2 and 4.
int EdgeColumn(Line line) {
  return line == kSingle ? 0b00001000 : line == kDouble ? 0b00010100 : 0;
}

int Column(const Glyph& glyph, int x) {
  int bits = 0;
  for (int y = 0; y < 8; ++y) bits |= Ink(glyph, x, y) << y;
  return bits;
}

TEST(Font, BoxDrawingLinesMeetAtEveryEdge) {
  struct Case {
    int ch;
    Line up, down, left, right;
  };
  constexpr Line N = kNone, S = kSingle, D = kDouble;
  const Case cases[] = {
      {0xB3, S, S, N, N}, {0xB4, S, S, S, N}, {0xB5, S, S, D, N}, {0xB6, D, D, S, N},
      {0xB7, N, D, S, N}, {0xB8, N, S, D, N}, {0xB9, D, D, D, N}, {0xBA, D, D, N, N},
      {0xBB, N, D, D, N}, {0xBC, D, N, D, N}, {0xBD, D, N, S, N}, {0xBE, S, N, D, N},
      {0xBF, N, S, S, N}, {0xC0, S, N, N, S}, {0xC1, S, N, S, S}, {0xC2, N, S, S, S},
      {0xC3, S, S, N, S}, {0xC4, N, N, S, S}, {0xC5, S, S, S, S}, {0xC6, S, S, N, D},
      {0xC7, D, D, N, S}, {0xC8, D, N, N, D}, {0xC9, N, D, N, D}, {0xCA, D, N, D, D},
      {0xCB, N, D, D, D}, {0xCC, D, D, N, D}, {0xCD, N, N, D, D}, {0xCE, D, D, D, D},
      {0xCF, S, N, D, D}, {0xD0, D, N, S, S}, {0xD1, N, S, D, D}, {0xD2, N, D, S, S},
      {0xD3, D, N, N, S}, {0xD4, S, N, N, D}, {0xD5, N, S, N, D}, {0xD6, N, D, N, S},
      {0xD7, D, D, S, S}, {0xD8, S, S, D, D}, {0xD9, S, N, S, N}, {0xDA, N, S, N, S},
  };
  for (const Case& c : cases) {
    const Glyph& glyph = kFont[c.ch];
    SCOPED_TRACE(testing::Message() << "0x" << std::hex << c.ch << "\n" << Picture(glyph));
    EXPECT_EQ(int{glyph[0]}, EdgeRow(c.up)) << "top edge";
    EXPECT_EQ(int{glyph[7]}, EdgeRow(c.down)) << "bottom edge";
    EXPECT_EQ(Column(glyph, 0), EdgeColumn(c.left)) << "left edge";
    EXPECT_EQ(Column(glyph, 7), EdgeColumn(c.right)) << "right edge";
  }
}

TEST(Font, BlocksAndShades) {
  for (std::uint8_t row : kFont[0xDB]) EXPECT_EQ(int{row}, 0xFF);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(int{kFont[0xDC][y]}, y >= 4 ? 0xFF : 0x00) << "lower half, row " << y;
    EXPECT_EQ(int{kFont[0xDF][y]}, y < 4 ? 0xFF : 0x00) << "upper half, row " << y;
    EXPECT_EQ(int{kFont[0xDD][y]}, 0xF0) << "left half, row " << y;
    EXPECT_EQ(int{kFont[0xDE][y]}, 0x0F) << "right half, row " << y;
  }

  // Shades darken in order, and each repeats every two rows and every four
  // columns so a run of them shows no seams.
  EXPECT_LT(InkCount(kFont[0xB0]), InkCount(kFont[0xB1]));
  EXPECT_EQ(InkCount(kFont[0xB1]), 32);
  EXPECT_LT(InkCount(kFont[0xB1]), InkCount(kFont[0xB2]));
  for (int ch : {0xB0, 0xB1, 0xB2}) {
    const Glyph& glyph = kFont[ch];
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(int{glyph[y]}, int{glyph[(y + 2) % 8]}) << "0x" << std::hex << ch << " row " << y;
      EXPECT_EQ(glyph[y] >> 4, glyph[y] & 0x0F) << "0x" << std::hex << ch << " row " << y;
    }
  }
}

TEST(Font, InverseSymbolsAreNegativesOfTheirPartners) {
  for (auto [plain, inverse] : {std::pair{0x07, 0x08}, std::pair{0x09, 0x0A}}) {
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(int{kFont[inverse][y]}, ~kFont[plain][y] & 0xFF)
          << "0x" << std::hex << inverse << " row " << y;
    }
  }
}

}  // namespace
