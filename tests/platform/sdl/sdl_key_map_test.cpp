/*
 * Pins down how SDL key events are split between three readers: key_down_bytes for keys that send
 * the game PC-style bytes, text_input_bytes for typed characters, and window_key for presses the
 * window keeps to itself. The tables depend on each other, because a press answered by two of them
 * would act twice. Built only when SDL is there.
 */
#ifdef TAVEK_HAVE_SDL
#include "platform/sdl/sdl_key_map.hpp"

#include <gtest/gtest.h>

namespace tavek {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An empty list means the press sends the game nothing by this route. Keys without a character
// send two bytes, 0 and then a scan code, so Up is 0, 72.
TEST(KeyMap, KeysGoingDownReachTheGameAsThePcDeliveredThem) {
  struct Case {
    const char* name;
    KeyPress press;
    Bytes bytes;
  };
  const std::uint16_t num = KMOD_NUM;
  // Presses written with two values carry no modifiers. The keypad is listed both ways because Num
  // Lock decides its meaning: 8 is the Up key without it and a typed digit with it, while the grey
  // Up key ignores it. Ctrl+C gives 3, the letter's place in the alphabet, but adding right Alt
  // gives nothing, since that pair is how AltGr arrives on Windows, where it types characters.
  const Case cases[] = {
      {"Enter", {SDL_SCANCODE_RETURN, SDLK_RETURN}, {13}},
      {"keypad Enter", {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, num}, {13}},
      {"Backspace", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE}, {8}},
      {"Esc", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}, {27}},
      {"Tab", {SDL_SCANCODE_TAB, SDLK_TAB}, {9}},
      {"Up", {SDL_SCANCODE_UP, SDLK_UP}, {0, 72}},
      {"Down", {SDL_SCANCODE_DOWN, SDLK_DOWN}, {0, 80}},
      {"Left", {SDL_SCANCODE_LEFT, SDLK_LEFT}, {0, 75}},
      {"Right", {SDL_SCANCODE_RIGHT, SDLK_RIGHT}, {0, 77}},
      {"Home", {SDL_SCANCODE_HOME, SDLK_HOME}, {0, 71}},
      {"End", {SDL_SCANCODE_END, SDLK_END}, {0, 79}},
      {"PgUp", {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP}, {0, 73}},
      {"PgDn", {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN}, {0, 81}},
      {"Ins", {SDL_SCANCODE_INSERT, SDLK_INSERT}, {0, 82}},
      {"Del", {SDL_SCANCODE_DELETE, SDLK_DELETE}, {0, 83}},
      {"F1", {SDL_SCANCODE_F1, SDLK_F1}, {0, 59}},
      {"F5", {SDL_SCANCODE_F5, SDLK_F5}, {0, 63}},
      {"F10", {SDL_SCANCODE_F10, SDLK_F10}, {0, 68}},
      {"grey Up with Num Lock", {SDL_SCANCODE_UP, SDLK_UP, num}, {0, 72}},
      {"keypad 8 without Num Lock", {SDL_SCANCODE_KP_8, SDLK_KP_8}, {0, 72}},
      {"keypad 2 without Num Lock", {SDL_SCANCODE_KP_2, SDLK_KP_2}, {0, 80}},
      {"keypad 4 without Num Lock", {SDL_SCANCODE_KP_4, SDLK_KP_4}, {0, 75}},
      {"keypad 6 without Num Lock", {SDL_SCANCODE_KP_6, SDLK_KP_6}, {0, 77}},
      {"keypad 7 without Num Lock", {SDL_SCANCODE_KP_7, SDLK_KP_7}, {0, 71}},
      {"keypad 1 without Num Lock", {SDL_SCANCODE_KP_1, SDLK_KP_1}, {0, 79}},
      {"keypad 9 without Num Lock", {SDL_SCANCODE_KP_9, SDLK_KP_9}, {0, 73}},
      {"keypad 3 without Num Lock", {SDL_SCANCODE_KP_3, SDLK_KP_3}, {0, 81}},
      {"keypad 0 without Num Lock", {SDL_SCANCODE_KP_0, SDLK_KP_0}, {0, 82}},
      {"keypad . without Num Lock", {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD}, {0, 83}},
      // With Num Lock the keypad types digits, which arrive as text.
      {"keypad 8 with Num Lock", {SDL_SCANCODE_KP_8, SDLK_KP_8, num}, {}},
      {"keypad . with Num Lock", {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, num}, {}},
      {"a letter, which comes as text", {SDL_SCANCODE_A, SDLK_a}, {}},
      {"shifted letter", {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT}, {}},
      {"space", {SDL_SCANCODE_SPACE, SDLK_SPACE}, {}},
      {"Ctrl+C", {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL}, {3}},
      {"Ctrl+Alt+C", {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_RALT}, {}},
      {"a Shift key alone", {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT}, {}},
      {"F11 belongs to the window", {SDL_SCANCODE_F11, SDLK_F11}, {}},
      {"F12 belongs to the window", {SDL_SCANCODE_F12, SDLK_F12}, {}},
      {"Alt+Enter belongs to the window", {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_down_bytes(c.press), c.bytes) << c.name;
  }
}

TEST(KeyMap, WindowKeys) {
  // Either Alt key will do, and the same Alt+Enter must give no bytes in the table above, or
  // switching to full screen would also press Enter in the game.
  EXPECT_EQ(window_key({SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT}), WindowKey::ToggleFullScreen);
  EXPECT_EQ(window_key({SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT}), WindowKey::ToggleFullScreen);
  EXPECT_EQ(window_key({SDL_SCANCODE_F11, SDLK_F11}), WindowKey::ToggleFullScreen);
  EXPECT_EQ(window_key({SDL_SCANCODE_F12, SDLK_F12}), WindowKey::Screenshot);
  // Plain Enter and F10 belong to the game, which gets 13 and 0, 68 for them.
  EXPECT_EQ(window_key({SDL_SCANCODE_RETURN, SDLK_RETURN}), WindowKey::None);
  EXPECT_EQ(window_key({SDL_SCANCODE_F10, SDLK_F10}), WindowKey::None);
}

TEST(KeyMap, TypedTextBecomesCodePage437) {
  struct Case {
    const char* utf8;
    Bytes bytes;
  };
  // Each character that the code page has becomes one byte, however long its UTF-8 is: "ñü" is
  // four bytes in and two out, A4 and 81. What it lacks is dropped without a substitute. "\r" must
  // give nothing because Enter already sends 13 as a key press. "\xC3" alone is the first half of
  // a two-byte character, so the reader must stop at the end of the string instead of reading on
  // for the rest.
  const Case cases[] = {
      {"a", {'a'}},  {"A", {'A'}},  {" ", {' '}},         {"?", {'?'}},  {"8", {'8'}},
      {"~", {'~'}},  {"é", {0x82}}, {"Ä", {0x8E}},        {"ß", {0xE1}}, {"£", {0x9C}},
      {"½", {0xAB}}, {"°", {0xF8}}, {"ñü", {0xA4, 0x81}}, {"€", {}},  // not in the code page
      {"😀x", {'x'}},                // nor this, and what follows still arrives
      {"\r", {}},                   // control characters come from key presses only
      {"\x7F", {}},  {"\xC3", {}},  // cut off in the middle of a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_input_bytes(c.utf8), c.bytes) << c.utf8;
  }
}

}  // namespace
}  // namespace tavek
#endif
