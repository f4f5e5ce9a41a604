#include "platform/web/key_map.hpp"

#include <array>

#include "platform/platform.hpp"

namespace tavek {
namespace {

// The Unicode characters of code page 437's bytes 128 to 255.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct Named {
  std::string_view key;
  std::uint8_t byte;
};

constexpr std::array<Named, 4> kControlKeys = {{
    {"Enter", 13},
    {"Backspace", 8},
    {"Escape", 27},
    {"Tab", 9},
}};

// The grey keys and the function keys, always extended. The keypad without
// Num Lock reports the same names.
constexpr std::array<Named, 20> kExtendedKeys = {{
    {"ArrowUp", scan::kUp},
    {"ArrowDown", scan::kDown},
    {"ArrowLeft", scan::kLeft},
    {"ArrowRight", scan::kRight},
    {"Home", scan::kHome},
    {"End", scan::kEnd},
    {"PageUp", scan::kPgUp},
    {"PageDown", scan::kPgDn},
    {"Insert", scan::kIns},
    {"Delete", scan::kDel},
    {"F1", 59},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"F10", scan::kF10},
}};

// The one code point of `utf8`, or 0 when it holds none or more than one.
char32_t single_code_point(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  std::size_t length = 1;
  char32_t c = lead;
  if (lead >= 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0x80) {
    return 0;
  }
  if (utf8.size() != length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    c = (c << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
  }
  return c;
}

std::uint8_t cp437_byte(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  }
  return 0;
}

PageKeyBytes for_game(std::vector<std::uint8_t> bytes) { return {PageKeyUse::Game, bytes}; }

}  // namespace

PageKeyBytes page_key_bytes(const PageKey& press) {
  const bool enter = press.key == "Enter";
  if ((press.alt && enter) || press.key == "F11") return {PageKeyUse::FullScreen, {}};
  // The system's and the browser's own shortcuts stay theirs.
  if (press.meta) return {};
  for (const Named& named : kControlKeys) {
    if (press.key == named.key) return for_game({named.byte});
  }
  for (const Named& named : kExtendedKeys) {
    if (press.key == named.key) return for_game({0, named.byte});
  }
  const char32_t c = single_code_point(press.key);
  // Ctrl with a letter types the control character, as on the PC. Ctrl with
  // Alt is how some systems report AltGr, which types a character.
  if (press.ctrl && !press.alt) {
    if (c >= 'a' && c <= 'z') return for_game({static_cast<std::uint8_t>(c - 'a' + 1)});
    if (c >= 'A' && c <= 'Z') return for_game({static_cast<std::uint8_t>(c - 'A' + 1)});
    return {};
  }
  if (press.alt && !press.ctrl) return {};
  // Control characters come from the keys above, never as typed text.
  if (c < 0x20 || c == 0x7F) return {};
  const std::uint8_t byte = cp437_byte(c);
  if (byte == 0) return {};
  return for_game({byte});
}

}  // namespace tavek
