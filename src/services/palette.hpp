#pragma once
#include <span>

#include "screen/screen.hpp"

namespace tavek {

// The VGA BIOS default palette of the 320 x 200, 256-colour mode: sixteen
// standard colours, sixteen greys, three bands of 72 colours (bright, dim,
// dark) each in three saturations of a 24-hue ring, and eight blacks.
const Palette& vga_default_palette();

// The palettes a player may play in. The default is the VGA's, as the game
// was made for; the clear one lifts every colour the game writes text in to
// kClearContrast against the black the text stands on, and leaves every
// other colour as it is.
enum class PaletteChoice { kDefault, kClear };

// The contrast the clear palette gives text: what WCAG asks of normal text.
inline constexpr double kClearContrast = 4.5;

// The colours the game writes its text in (every mode's lines, prompts,
// menus and counters, the phrase and its dashes) and draws the title's words
// in.
std::span<const int> text_colours();

const Palette& clear_palette();
const Palette& palette_for(PaletteChoice choice);

// The contrast ratio of two colours as a screen shows them (their 8-bit
// values), from 1 (alike) to 21 (black on white), as WCAG measures it.
double contrast_ratio(Rgb6 a, Rgb6 b);

}  // namespace tavek
