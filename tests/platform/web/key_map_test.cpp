/*
 * Checks what a key pressed in a web page becomes: bytes for the game, a switch to full screen, or
 * nothing, so that the browser keeps it. Each row goes through page_key_bytes, and both the use
 * and the bytes are compared. Characters come in as UTF-8 and leave as one code page 437 byte,
 * while arrows and function keys leave as 0 and a scan code.
 */
#include "platform/web/key_map.hpp"

#include <gtest/gtest.h>

namespace tavek {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PageKeyMap, KeysGoingDownReachTheGameAsTheWindowDeliversThem) {
  struct Case {
    const char* name;
    // Filled by position: the key, then Ctrl, Alt and the system key.
    PageKey press;
    PageKeyUse use;
    // F1 is 0, 59 and F5 four further on, 0, 63. Ctrl gives a letter's place in the alphabet
    // whatever its case: c is 3, Z is 26.
    Bytes bytes;
  };
  constexpr PageKeyUse game = PageKeyUse::Game;
  constexpr PageKeyUse browser = PageKeyUse::Browser;
  const Case cases[] = {
      {"Enter", {"Enter"}, game, {13}},
      {"Backspace", {"Backspace"}, game, {8}},
      {"Esc", {"Escape"}, game, {27}},
      {"Tab", {"Tab"}, game, {9}},
      {"Up", {"ArrowUp"}, game, {0, 72}},
      {"Down", {"ArrowDown"}, game, {0, 80}},
      {"Left", {"ArrowLeft"}, game, {0, 75}},
      {"Right", {"ArrowRight"}, game, {0, 77}},
      {"Home", {"Home"}, game, {0, 71}},
      {"End", {"End"}, game, {0, 79}},
      {"PgUp", {"PageUp"}, game, {0, 73}},
      {"PgDn", {"PageDown"}, game, {0, 81}},
      {"Ins", {"Insert"}, game, {0, 82}},
      {"Del", {"Delete"}, game, {0, 83}},
      {"F1", {"F1"}, game, {0, 59}},
      {"F5, which would reload the page", {"F5"}, game, {0, 63}},
      {"F10", {"F10"}, game, {0, 68}},
      {"a letter", {"e"}, game, {'e'}},
      {"a capital", {"E"}, game, {'E'}},
      {"a blank", {" "}, game, {' '}},
      {"punctuation", {"?"}, game, {'?'}},
      {"a character of the upper half", {"\xC3\xA9"}, game, {0x82}},
      {"AltGr reported as Ctrl and Alt", {"\xC3\xB1", true, true}, game, {0xA4}},
      {"Ctrl with a letter", {"c", true}, game, {3}},
      {"Ctrl with a capital", {"Z", true}, game, {26}},
      {"a character code page 437 lacks", {"\xE2\x82\xAC"}, browser, {}},
      {"Ctrl with a digit", {"1", true}, browser, {}},
      {"Alt with a letter", {"f", false, true}, browser, {}},
      {"the system key with a letter", {"r", false, false, true}, browser, {}},
      {"F12, the browser's tools", {"F12"}, browser, {}},
      {"a modifier alone", {"Shift"}, browser, {}},
      {"a dead key", {"Dead"}, browser, {}},
      {"Alt+Enter", {"Enter", false, true}, PageKeyUse::FullScreen, {}},
      {"F11", {"F11"}, PageKeyUse::FullScreen, {}},
  };
  for (const Case& c : cases) {
    const PageKeyBytes got = page_key_bytes(c.press);
    EXPECT_EQ(got.use, c.use) << c.name;
    // Browser and full-screen rows expect an empty list, so a key used elsewhere must not also
    // reach the game.
    EXPECT_EQ(got.bytes, c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace tavek
