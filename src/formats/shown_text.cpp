/*
 * Copies text to a string, turning what a terminal might act on, or could not decode, into visible
 * escapes. ASCII is judged byte by byte; at any higher byte utf8_length decides whether a whole
 * sequence is copied or one byte is escaped. A backslash is copied as it is, so the result cannot
 * be turned back into the input with certainty.
 */
#include "formats/shown_text.hpp"

#include <cstdint>
#include <cstdio>

namespace tavek {
namespace {

// How many bytes the UTF-8 sequence at the start of `rest` takes, or 0 where
// it is no character of UTF-8 (a stray byte, an overlong or cut sequence).
std::size_t utf8_length(std::string_view rest) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(rest[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    smallest = 0x10000;
  } else {
    return 0;
  }
  if (rest.size() < length) return 0;
  // The mask keeps the lead byte's payload bits. For C3 A9 it is 0x1F, leaving 3; the loop then
  // makes (3 << 6) | 0x29 = 0xE9.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the smallest value
  // for three bytes, and F4 90 80 80 lies beyond U+10FFFF.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;  // a C1 control
  return length;
}

void escape(std::string& out, char c) {
  char hex[8];
  // Without the inner cast a signed char would widen to a negative number and print as eight
  // digits.
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
  out += hex;
}

}  // namespace

std::string shown_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) {
        escape(out, text[i]);
      } else {
        out += text[i];
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8_length(text.substr(i));
    if (length == 0) {
      // Only one byte is passed over, so the next is judged afresh: C2 9B comes out as \xC2\x9B.
      escape(out, text[i]);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace tavek
