#pragma once
#include <cstdint>

namespace tavek {

// The byte of code page 437, the PC's character set, that shows a typed
// character: ASCII as it is, the upper half by its Unicode character, and 0
// for a character the PC had no byte for.
std::uint8_t cp437_byte(char32_t c);

}  // namespace tavek
