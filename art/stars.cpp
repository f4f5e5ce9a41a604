#include <cmath>

#include "paint.hpp"
#include "pictures.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// A faint violet and blue cloud of gas across the sky, brightest along a
// band from the lower left to the upper right.
void draw_nebula(Framebuffer& fb) {
  const Ramp gas = {0, 248, 176, 178, 202, 180, 106, 130, 108, 154};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double band = std::exp(-std::pow((y - (150 - x * 0.4)) / 45.0, 2));
      const double n = cloud_noise(x, y, 64, 5, 11);
      const double v = band * std::pow(n, 1.6) * 1.9 - 0.25;
      if (v > 0) fb.plot(x, y, ramp_colour(gas, v, x, y));
    }
  }
}

// Three layers of stars: many faint ones, fewer bright ones and a handful of
// large sparkles.
void draw_star_layers(Framebuffer& fb) {
  Scatter scatter(1988);
  for (int i = 0; i < 700; ++i) {
    const int x = scatter.between(0, 319), y = scatter.between(0, 199);
    const std::uint8_t grey = static_cast<std::uint8_t>(18 + scatter.between(0, 5));
    fb.plot(x, y, grey);
  }
  for (int i = 0; i < 140; ++i) {
    const int x = scatter.between(0, 319), y = scatter.between(0, 199);
    const std::uint8_t tint[] = {26, 28, 30, 31, 82, 90, 80, 102};
    fb.plot(x, y, tint[scatter.between(0, 7)]);
  }
  const int sparkles[][3] = {{48, 36, 4},   {262, 28, 5},  {190, 84, 3}, {88, 150, 4},
                             {300, 140, 3}, {150, 22, 3},  {22, 110, 3}, {236, 178, 4},
                             {120, 98, 2},  {210, 136, 2}, {70, 72, 2},  {280, 80, 2}};
  for (const auto& s : sparkles) star(fb, s[0], s[1], s[2], 31, 24);
}

// Half of the planet's tilted ring: the far half behind the planet, the near
// half in front of it.
void ring_half(Framebuffer& fb, bool near_half, std::uint8_t colour) {
  for (int dx = -40; dx <= 40; ++dx) {
    const double k = dx / 40.0;
    const int dy = static_cast<int>(std::lround(std::sqrt(1 - k * k) * 7));
    const int y = 160 - dx / 5 + (near_half ? dy : -dy);
    fb.plot(268 + dx, y, colour);
    fb.plot(268 + dx, y + 1, colour);
  }
}

// A small ringed planet low on the right.
void draw_planet(Framebuffer& fb) {
  ring_half(fb, false, 110);
  fill_ellipse(fb, 268, 160, 22, 19, 109);
  fill_ellipse(fb, 265, 157, 19, 16, 130);
  fill_ellipse(fb, 261, 153, 12, 10, 154);
  fill_ellipse(fb, 258, 150, 5, 4, 82);
  ring_half(fb, true, 87);
}

}  // namespace

void draw_stars(Framebuffer& fb) {
  draw_nebula(fb);
  draw_star_layers(fb);
  draw_planet(fb);
}

}  // namespace tavek::art
