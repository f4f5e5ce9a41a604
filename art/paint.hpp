#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "services/framebuffer.hpp"

namespace tavek::art {

// The painting tools the pictures share, built on the screen's own
// primitives. Colours are indices of the default palette.

// A colour ramp, darkest or farthest first.
using Ramp = std::vector<std::uint8_t>;

// A repeatable sequence of numbers, so that every build draws the same stars.
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : m_state(seed ? seed : 1) {}
  // A whole number from lo to hi.
  int between(int lo, int hi);
  // A number from 0 up to (not including) 1.
  double unit();

 private:
  std::uint32_t m_state;
};

// The ramp's colour at t (0 first, 1 last) for pixel (x, y), dithered in a
// 4 x 4 pattern between the two nearest entries so that ramps blend.
std::uint8_t ramp_colour(const Ramp& ramp, double t, int x, int y);

// Smooth fractal noise from 0 to 1 over the screen: `scale` pixels to one
// cell of the coarsest layer, `layers` layers each half the size.
double cloud_noise(double x, double y, double scale, int layers, std::uint32_t seed);

// Fills the box with the ramp from its top row to its bottom row.
void vertical_ramp(Framebuffer& fb, int x1, int y1, int x2, int y2, const Ramp& ramp);

// A filled polygon of the given corners (even-odd rule, pixel centres).
void fill_polygon(Framebuffer& fb, std::initializer_list<std::pair<int, int>> corners,
                  std::uint8_t colour);
void fill_polygon(Framebuffer& fb, const std::vector<std::pair<double, double>>& corners,
                  std::uint8_t colour);

// A filled ellipse of half-axes rx and ry.
void fill_ellipse(Framebuffer& fb, int cx, int cy, int rx, int ry, std::uint8_t colour);

// A line drawn with a square brush `width` pixels wide.
void thick_line(Framebuffer& fb, int x1, int y1, int x2, int y2, int width, std::uint8_t colour);

// A star: one pixel, or for size 2 and up a small cross with arms of size - 1.
void star(Framebuffer& fb, int x, int y, int size, std::uint8_t colour, std::uint8_t glow);

// Scatters `count` one-pixel stars over the box, in the colours given,
// leaving pixels that are not `sky` untouched.
void sprinkle_stars(Framebuffer& fb, Scatter& scatter, int count, int x1, int y1, int x2, int y2,
                    std::initializer_list<std::uint8_t> colours, std::uint8_t sky);

// Text in the 8 x 8 font placed at any pixel, glyph pixels only, each font
// pixel drawn as a scale x scale block.
void font_text(Framebuffer& fb, std::string_view text, int x, int y, std::uint8_t colour,
               int scale = 1);
// The same, centred on x.
void font_text_centred(Framebuffer& fb, std::string_view text, int centre_x, int y,
                       std::uint8_t colour, int scale = 1);

}  // namespace tavek::art
