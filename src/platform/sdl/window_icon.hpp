#pragma once
#include <cstddef>
#include <cstdint>

namespace tavek {

// The game's icon for the window's frame and the desktop's list of windows:
// kWindowIconSide rows of kWindowIconSide RGB pixels. It is the icon the
// desktop's menu shows, drawn by the art tool as the game is built.
inline constexpr int kWindowIconSide = 64;
inline constexpr std::size_t kWindowIconBytes =
    static_cast<std::size_t>(kWindowIconSide) * kWindowIconSide * 3;
extern const std::uint8_t kWindowIconRgb[kWindowIconBytes];

}  // namespace tavek
