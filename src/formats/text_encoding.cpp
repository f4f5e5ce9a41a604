/*
 * Picks a decoder by the mark at the start of the bytes and returns UTF-8. UTF-16 is read unit by
 * unit, surrogate pairs are joined, and each code point goes through append_utf8. Input with a
 * UTF-8 mark or none is copied without being checked, so invalid bytes in it reach the caller.
 */
#include "formats/text_encoding.hpp"

#include <cstdint>

namespace tavek {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// Spreads the code over one to four bytes, six bits in each byte after the first: U+20AC becomes
// E2 82 AC. The code must not exceed U+10FFFF, which holds for single units and joined pairs
// alike.
void append_utf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string utf16_as_utf8(std::string_view bytes, bool little) {
  const auto unit_at = [&](std::size_t i) {
    const auto first = static_cast<std::uint8_t>(bytes[i]);
    const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
    return static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
  };
  std::string out;
  out.reserve(bytes.size());
  // Whole units only; the division is what drops an odd last byte and keeps unit_at within the
  // text.
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = unit_at(2 * i);
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    const bool low = unit >= 0xDC00 && unit < 0xE000;
    // A high half is joined only if a low half follows. Otherwise the next unit is not used up,
    // and gets its own turn in the loop.
    if (high && i + 1 < units) {
      const char16_t next = unit_at(2 * (i + 1));
      if (next >= 0xDC00 && next < 0xE000) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        append_utf8(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{next} - 0xDC00), out);
        ++i;
        continue;
      }
    }
    append_utf8(high || low ? kReplacement : char32_t{unit}, out);
  }
  return out;
}

}  // namespace

std::string text_as_utf8(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LittleMark)) return utf16_as_utf8(bytes.substr(2), true);
  if (bytes.starts_with(kUtf16BigMark)) return utf16_as_utf8(bytes.substr(2), false);
  return std::string(bytes);
}

}  // namespace tavek
