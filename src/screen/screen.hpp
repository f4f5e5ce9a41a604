#pragma once
#include <array>
#include <cstdint>

// The screen as the game draws it and every file and back-end shows it: mode
// 13h's 320 x 200 palette indices and the DAC's 256 colours. It sits below
// the platform and the file formats, which both speak of it.

namespace tavek {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kScreenBytes = kScreenWidth * kScreenHeight;

// A palette entry as the VGA DAC holds it: 0 to 63 per channel.
struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// A 6-bit DAC value (0 to 63) scaled to the 8 bits a screen file or a window
// shows: 63 is full white.
constexpr std::uint8_t dac_to_8bit(std::uint8_t v) {
  return static_cast<std::uint8_t>(v * 255 / 63);
}

// The text console's grid of 8 x 8 cells over the screen.
inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 40;

using Pixels = std::array<std::uint8_t, kScreenBytes>;
using Palette = std::array<Rgb6, 256>;

// The text on the screen as the game printed it, one code page 437 byte a
// cell (a blank where nothing shows: never printed, printed in the
// background's colour, or drawn over since), and the row a menu's cursor
// points at (0 for none). For a back-end that speaks the screen's words.
struct ScreenText {
  std::array<std::array<std::uint8_t, kTextColumns>, kTextRows> cells{};
  int pointed_row = 0;
  // Changes whenever the cells or the pointed row do.
  std::uint64_t version = 0;
};

// What the game shows: palette indices row after row, and the palette.
// `version` changes whenever the pixels do, so a back-end can tell an
// unchanged screen from a new one without comparing bytes. `text`, where the
// game gives it, is the screen's text.
struct Frame {
  const Pixels& pixels;
  const Palette& palette;
  std::uint64_t version;
  const ScreenText* text = nullptr;
};

}  // namespace tavek
