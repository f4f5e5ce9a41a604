#pragma once
#include <span>
#include <string>

#include "contact_sheet.hpp"
#include "services/framebuffer.hpp"

namespace tavek::art {

// The game's icon is drawn in a square of kIconSide pixels at the screen's
// top-left corner, with square pixels (a desktop shows it so).
inline constexpr int kIconSide = 64;

// The sizes a desktop's icon theme holds, in pixels (hicolor's NxN folders);
// the SVG serves every other size.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The sizes a phone's home screen asks of the web page, in pixels.
inline constexpr int kWebIconSizes[] = {192, 512};

// The side of the home screen's maskable icon, which a phone may cut to a
// circle or a rounded square: the drawing stays inside its middle half.
inline constexpr int kMaskableIconSide = 512;

void draw_icon(Framebuffer& fb);

// The icon at `size` pixels: the drawing itself at 64, every pixel a square
// block above it (2 x 2 at 128, 4 x 4 at 256), and below it each icon pixel
// the average of the drawing's pixels it covers, weighted by how much of each
// (at 48, a square of 4/3 pixels).
RgbImage icon_image(int size);

// The same drawing as an SVG: a square of kIconSide units, each pixel one
// unit, in paths of one colour each, with crisp edges, so that it renders
// at any whole multiple of 64 pixels as icon_image does.
std::string icon_svg();

// The maskable icon: the drawing at four pixels a pixel in the middle of a
// square of kMaskableIconSide, on its own sky stretched to the edges.
RgbImage maskable_icon_image();

}  // namespace tavek::art
