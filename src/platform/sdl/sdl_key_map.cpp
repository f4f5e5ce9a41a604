/*
 * Turns SDL key presses and typed text into the bytes the game reads, keeping no state between
 * calls. A press is tested first for the window's own shortcuts, then for keys with fixed bytes;
 * one that yields nothing is left to SDL's text events, which text_input_bytes converts. The two
 * routes must not overlap, or one keystroke would reach the game twice.
 */
#include "platform/sdl/sdl_key_map.hpp"

#include <array>

#include "platform/code_page.hpp"
#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {
namespace {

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

// True when at least one bit of the mask is set, so KMOD_ALT matches the left key, the right one
// or both.
bool has(std::uint16_t mod, int flag) { return (mod & flag) != 0; }

}  // namespace

WindowKey window_key(const KeyPress& press) {
  const bool alt = has(press.mod, KMOD_ALT);
  const bool enter =
      press.scancode == SDL_SCANCODE_RETURN || press.scancode == SDL_SCANCODE_KP_ENTER;
  if ((alt && enter) || press.scancode == SDL_SCANCODE_F11) return WindowKey::ToggleFullScreen;
  if (press.scancode == SDL_SCANCODE_F12) return WindowKey::Screenshot;
  return WindowKey::None;
}

std::vector<std::uint8_t> key_down_bytes(const KeyPress& press) {
  // This has to come before the switch: Alt with Enter would otherwise also send 13.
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
  // With Num Lock on, keypad 8 ends in the empty result and its digit is left to the text event;
  // with it off, it gives 0 and scan::kUp.
  if (!has(press.mod, KMOD_NUM)) {
    for (const Extended& key : kKeypadKeys) {
      if (key.scancode == press.scancode) return {0, key.code};
    }
  }
  // Ctrl with a letter types the control character, as on the PC; no text
  // arrives for it.
  const bool ctrl_only = has(press.mod, KMOD_CTRL) && !has(press.mod, KMOD_ALT);
  // The letters' key codes are consecutive, so Ctrl with C gives 99 - 97 + 1 = 3.
  if (ctrl_only && press.sym >= SDLK_a && press.sym <= SDLK_z) {
    return {static_cast<std::uint8_t>(press.sym - SDLK_a + 1)};
  }
  return {};
}

std::vector<std::uint8_t> text_input_bytes(std::string_view utf8) {
  std::vector<std::uint8_t> bytes;
  for (const char32_t c : utf8_code_points(utf8)) {
    // Control characters come from key presses, never from typed text.
    if (c < 0x20 || c == 0x7F) continue;
    const std::uint8_t byte = cp437_byte(c);
    // A 0 must not get through: in the game's input it begins an extended key's pair and would
    // swallow the next byte.
    if (byte != 0) bytes.push_back(byte);
  }
  return bytes;
}

}  // namespace tavek
