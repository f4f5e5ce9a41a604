#include "platform/web/key_map.hpp"

#include <array>
#include <utility>

#include "platform/code_page.hpp"
#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {
namespace {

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
  const std::vector<char32_t> points = utf8_code_points(utf8);
  return points.size() == 1 ? points.front() : 0;
}

PageKeyBytes for_game(std::vector<std::uint8_t> bytes) {
  return {PageKeyUse::Game, std::move(bytes)};
}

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
