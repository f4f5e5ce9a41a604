#pragma once
#include <span>

#include "contact_sheet.hpp"
#include "services/framebuffer.hpp"

namespace tavek::art {

// The game's icon is drawn in a square of kIconSide pixels at the screen's
// top-left corner, with square pixels (a desktop shows it so).
inline constexpr int kIconSide = 64;

// The sizes the desktop asks for, in pixels.
inline constexpr int kIconSizes[] = {32, 64, 256};

// The sizes a phone's home screen asks of the web page, in pixels.
inline constexpr int kWebIconSizes[] = {192, 512};

// The side of the home screen's maskable icon, which a phone may cut to a
// circle or a rounded square: the drawing stays inside its middle half.
inline constexpr int kMaskableIconSide = 512;

void draw_icon(Framebuffer& fb);

// The icon at `size` pixels: the drawing itself at 64, every pixel a block of
// four at 256, and each block of 2 x 2 pixels averaged at 32.
RgbImage icon_image(int size);

// The maskable icon: the drawing at four pixels a pixel in the middle of a
// square of kMaskableIconSide, on its own sky stretched to the edges.
RgbImage maskable_icon_image();

}  // namespace tavek::art
