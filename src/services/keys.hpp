#pragma once
#include <string>

#include "platform/pc.hpp"

namespace tavek {

// A key as the game reads it: empty (no key), one character, or from
// poll_key two characters for an extended key, 0 and the scan code.
using Key = std::string;

inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kEsc = 27;
inline constexpr char kTab = 9;

// The cursor keys as poll_key hands them over, whole.
inline const Key kCursorUp = {'\0', static_cast<char>(scan::kUp)};
inline const Key kCursorDown = {'\0', static_cast<char>(scan::kDown)};

}  // namespace tavek
