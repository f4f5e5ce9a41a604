#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "services/framebuffer.hpp"

namespace tavek {

// The drawing primitives. Coordinates are pixels; everything is clipped to
// the screen.

void draw_line(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t colour);
void draw_box(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t colour);
void fill_box(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t colour);

// Fills the area around (x, y) up to pixels of `border` with `colour`. A
// scanline fill with an explicit stack that grows as it needs; the stack is
// kept in the framebuffer for the next fill.
void flood_fill(Framebuffer& fb, int x, int y, std::uint8_t colour, std::uint8_t border);

// The screen's default circle aspect: pixels are 1.2 times as tall as wide.
inline constexpr double kDefaultAspect = 213.0 / 256.0;

// The half-axes that draw_circle uses for a radius and an aspect; nullopt for
// a negative radius.
struct EllipseRadii {
  int rx, ry;
};
std::optional<EllipseRadii> circle_radii(double radius, double aspect = kDefaultAspect);

// Outline of an ellipse around (cx, cy). Returns false, drawing nothing, for a
// negative radius.
bool draw_circle(Framebuffer& fb, int cx, int cy, double radius, std::uint8_t colour,
                 double aspect = kDefaultAspect);

// A block of pixels grabbed from the screen.
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Copies the rectangle, corners included. Returns false when it does not lie
// wholly on the screen.
bool grab_sprite(const Framebuffer& fb, int x1, int y1, int x2, int y2, Sprite& sprite);

// Combines the sprite with the screen from its top-left corner (x, y). Returns
// false, drawing nothing, when the sprite would not lie wholly on the screen.
bool put_sprite(Framebuffer& fb, int x, int y, const Sprite& sprite, PixelAction action);

}  // namespace tavek
