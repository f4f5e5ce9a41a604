/*
 * Pins the exact text of format_integer and format_real, blanks included, by comparing whole
 * strings.
 */
#include "services/number_format.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace tavek {
namespace {

// The first character is a blank for zero and positive values and a minus for negative ones, so 7
// and -5 take the same width.
TEST(NumberFormat, IntegersHaveASignCharacterAndATrailingBlank) {
  const struct {
    long long value;
    const char* text;
  } cases[] = {{0, " 0 "},    {7, " 7 "},         {-5, "-5 "},
               {-12, "-12 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) EXPECT_EQ(format_integer(c.value), c.text) << c.value;
}

// Fixed notation lasts while seven digits are enough: 1234567 stays whole, but 10000000 becomes
// 1E+07. On the small side .0000001 is still fixed and 1E-08 is not. Infinity keeps its sign; NaN
// loses it.
TEST(NumberFormat, RealsUseFixedOrExponentNotation) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, " 0 "},
      {0.25f, " .25 "},
      {0.5f, " .5 "},
      {0.05f, " .05 "},
      {12.5f, " 12.5 "},
      {3.0f, " 3 "},
      {-2.5f, "-2.5 "},
      {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "},
      {10000000.0f, " 1E+07 "},
      {1e-8f, " 1E-08 "},
      {7.140625f, " 7.140625 "},
      {12.34f, " 12.34 "},
      {0.0000001f, " .0000001 "},
      {1e20f, " 1E+20 "},
      {1.5e-20f, " 1.5E-20 "},
      {-1e-8f, "-1E-08 "},
      {86399.99f, " 86399.99 "},
      {std::numeric_limits<float>::infinity(), " INF "},
      {-std::numeric_limits<float>::infinity(), "-INF "},
      {std::numeric_limits<float>::quiet_NaN(), " NAN "},
      {-std::numeric_limits<float>::quiet_NaN(), " NAN "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
  };
  for (const auto& c : cases) EXPECT_EQ(format_real(c.value), c.text) << c.value;
}

TEST(NumberFormat, SevenSignificantDigitsRoundHalfUp) {
  EXPECT_EQ(format_real(2.0f / 3.0f), " .6666667 ");
  // A float holds 1234566.5 exactly, so this is a true tie; rounding half to even would give
  // 1234566.
  EXPECT_EQ(format_real(1234566.5f), " 1234567 ");
  EXPECT_EQ(format_real(0.00002500f), " .000025 ");
  EXPECT_EQ(format_real(1.0f / 3.0f), " .3333333 ");
}

}  // namespace
}  // namespace tavek
