/*
 * Turns SDL key presses and typed text into the bytes the game reads. A key press goes through
 * window_key first, which keeps back the window's own keys, then through fixed bytes, the two
 * tables and the Ctrl letters. Ordinary characters yield nothing there, because they arrive
 * separately as text and pass through text_input_bytes, which decodes UTF-8 and looks each
 * character up in code page 437. The split keeps a letter from being entered twice.
 */
#include "platform/sdl/key_map.hpp"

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

// Pairs a key with the code that follows a 0 byte when it is pressed: F1 gives the two bytes 0 and
// 59.
struct Extended {
  SDL_Scancode scancode;
  std::uint8_t code;
};

// The grey keys, always extended.
constexpr std::array<Extended, 20> kGreyKeys = {{
    {SDL_SCANCODE_UP, scan::kUp},
    {SDL_SCANCODE_DOWN, scan::kDown},
    {SDL_SCANCODE_LEFT, scan::kLeft},
    {SDL_SCANCODE_RIGHT, scan::kRight},
    {SDL_SCANCODE_HOME, scan::kHome},
    {SDL_SCANCODE_END, scan::kEnd},
    {SDL_SCANCODE_PAGEUP, scan::kPgUp},
    {SDL_SCANCODE_PAGEDOWN, scan::kPgDn},
    {SDL_SCANCODE_INSERT, scan::kIns},
    {SDL_SCANCODE_DELETE, scan::kDel},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, scan::kF10},
}};

// The keypad without Num Lock: the cursor keys of the PC's own keypad.
constexpr std::array<Extended, 10> kKeypadKeys = {{
    {SDL_SCANCODE_KP_8, scan::kUp},
    {SDL_SCANCODE_KP_2, scan::kDown},
    {SDL_SCANCODE_KP_4, scan::kLeft},
    {SDL_SCANCODE_KP_6, scan::kRight},
    {SDL_SCANCODE_KP_7, scan::kHome},
    {SDL_SCANCODE_KP_1, scan::kEnd},
    {SDL_SCANCODE_KP_9, scan::kPgUp},
    {SDL_SCANCODE_KP_3, scan::kPgDn},
    {SDL_SCANCODE_KP_0, scan::kIns},
    {SDL_SCANCODE_KP_PERIOD, scan::kDel},
}};

bool has(std::uint16_t mod, int flag) { return (mod & flag) != 0; }

// The position in kUpperHalf is the byte less 128: U+00E9 stands at index 2, so it gives 0x82. A
// result of 0 means the page has no such character.
std::uint8_t cp437_byte(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  }
  return 0;
}

}  // namespace

WindowKey window_key(const KeyPress& press) {
  const bool alt = has(press.mod, KMOD_ALT);
  const bool enter =
      press.scancode == SDL_SCANCODE_RETURN || press.scancode == SDL_SCANCODE_KP_ENTER;
  // Alt with Enter has to be caught here, or key_down_bytes would pass it on as a plain 13.
  if ((alt && enter) || press.scancode == SDL_SCANCODE_F11) return WindowKey::ToggleFullScreen;
  if (press.scancode == SDL_SCANCODE_F12) return WindowKey::Screenshot;
  return WindowKey::None;
}

std::vector<std::uint8_t> key_down_bytes(const KeyPress& press) {
  if (window_key(press) != WindowKey::None) return {};
  switch (press.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return {13};
    case SDL_SCANCODE_BACKSPACE:
      return {8};
    case SDL_SCANCODE_ESCAPE:
      return {27};
    case SDL_SCANCODE_TAB:
      return {9};
    default:
      break;
  }
  for (const Extended& key : kGreyKeys) {
    if (key.scancode == press.scancode) return {0, key.code};
  }
  // With Num Lock on, the keypad's digits come as typed text, so a cursor code here would make one
  // press count as two keys.
  if (!has(press.mod, KMOD_NUM)) {
    for (const Extended& key : kKeypadKeys) {
      if (key.scancode == press.scancode) return {0, key.code};
    }
  }
  // Ctrl with a letter types the control character, as on the PC; no text
  // arrives for it.
  const bool ctrl_only = has(press.mod, KMOD_CTRL) && !has(press.mod, KMOD_ALT);
  // The letters' key codes run in order, so Ctrl with C gives 'c' - 'a' + 1 = 3. With Alt held as
  // well, the press gives nothing.
  if (ctrl_only && press.sym >= SDLK_a && press.sym <= SDLK_z) {
    return {static_cast<std::uint8_t>(press.sym - SDLK_a + 1)};
  }
  return {};
}

std::vector<std::uint8_t> text_input_bytes(std::string_view utf8) {
  std::vector<std::uint8_t> bytes;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = 1;
    char32_t c = lead;
    // The lead byte tells the sequence's length, and the mask keeps its share of the character's
    // bits. Testing from the highest range down lets each branch check only a lower bound. For C3
    // A9 the lead leaves 3, and the loop below makes (3 << 6) | 0x29 = 0xE9.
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
      ++i;  // a stray continuation byte
      continue;
    }
    // A sequence cut off by the end of the text is dropped, and the bytes gathered before it are
    // still returned. Without this the loop below would read past the view.
    if (i + length > utf8.size()) break;
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    // Advances before the filter below, whose `continue` would otherwise loop on the same
    // character for ever.
    i += length;
    // Control characters come from key presses, never from typed text.
    if (c < 0x20 || c == 0x7F) continue;
    const std::uint8_t byte = cp437_byte(c);
    // Characters below 0x20 are already gone, so 0 can only mean that the page lacks this one.
    if (byte != 0) bytes.push_back(byte);
  }
  return bytes;
}

}  // namespace tavek
