#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavek {

// The byte of code page 437, the PC's character set, that shows a typed
// character: ASCII as it is, the upper half by its Unicode character, and 0
// for a character the PC had no byte for.
std::uint8_t cp437_byte(char32_t c);

// The code points of UTF-8 text, as the system hands typed text over. A
// stray continuation byte is skipped; a sequence cut off at the end is
// dropped.
std::vector<char32_t> utf8_code_points(std::string_view utf8);

}  // namespace tavek
