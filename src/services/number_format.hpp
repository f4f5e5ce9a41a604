#pragma once
#include <string>

namespace tavek {

// The game's one number format: a sign character (a blank, or "-"), the
// digits, and one trailing blank. 7 prints as " 7 ", -12 as "-12 ".
std::string format_integer(long long value);

// A single-precision real, rounded to at most seven significant digits with
// trailing zeros dropped: " 12.5 ", " .05 ", " 1.234568E+07 ", " 1E-08 ".
std::string format_real(float value);

}  // namespace tavek
