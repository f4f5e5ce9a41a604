#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavek {

// The byte of code page 437, the PC's character set, that shows a typed
// character: ASCII as it is, the upper half by its Unicode character, and 0
// for a character the PC had no byte for.
std::uint8_t cp437_byte(char32_t c);

// The Unicode character that code page 437's byte `b` shows, with the
// control bytes below 32 and 127 read as spaces (their glyphs are symbols
// that no reader of the text would want spoken).
char32_t cp437_char(std::uint8_t b);

// `c` appended to `out` in UTF-8.
void append_utf8(std::string& out, char32_t c);

// The code points of UTF-8 text, as the system hands typed text over. A
// stray continuation byte is skipped; a sequence cut off at the end is
// dropped.
std::vector<char32_t> utf8_code_points(std::string_view utf8);

}  // namespace tavek
