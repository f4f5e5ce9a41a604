#pragma once
#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavek {

// A key going down, as SDL reports it.
struct KeyPress {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode sym = SDLK_UNKNOWN;
  std::uint16_t mod = KMOD_NONE;
};

// Keys that belong to the window and never reach the game.
enum class WindowKey { None, ToggleFullScreen, Screenshot };

WindowKey window_key(const KeyPress& press);

// The bytes the game reads for a key going down: Enter, Backspace, Esc, Tab,
// Ctrl with a letter, and the extended keys as 0 and the scan code (the
// keypad's too while Num Lock is off). Empty for keys whose character comes
// as typed text instead, and for keys the PC would not deliver.
std::vector<std::uint8_t> key_down_bytes(const KeyPress& press);

// Typed text (UTF-8) as code page 437 bytes; characters that page lacks are
// dropped.
std::vector<std::uint8_t> text_input_bytes(std::string_view utf8);

}  // namespace tavek
