#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavek {

// A key going down, as the page's keydown event reports it: `key` is what it
// means with the layout, the modifiers and Num Lock ("a", "A", "ArrowUp",
// "Enter"; the keypad's 8 is "ArrowUp" while Num Lock is off).
struct PageKey {
  std::string_view key;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// What a key going down is for: the game, the page's full screen, or the
// browser (keys the PC would not deliver, and the system's own shortcuts).
enum class PageKeyUse { Browser, Game, FullScreen };

struct PageKeyBytes {
  PageKeyUse use = PageKeyUse::Browser;
  // What the game reads for it: a character, or 0 and the scan code.
  std::vector<std::uint8_t> bytes;
};

// The bytes the game reads for a key, as the window delivers them: Enter,
// Backspace, Esc, Tab, Ctrl with a letter, the grey keys and F1 to F10 as 0
// and the scan code (the keypad's too while Num Lock is off, since the page
// then reports them as the grey keys), and characters in code page 437.
// Alt+Enter and F11 toggle full screen.
PageKeyBytes page_key_bytes(const PageKey& press);

}  // namespace tavek
