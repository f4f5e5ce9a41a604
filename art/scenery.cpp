/*
 * Draws the pieces that level pictures are put together from, straight onto the screen they are
 * given, using the shared shape, ramp and noise tools. Nothing is kept between calls, and what is
 * drawn later covers what was there, so a picture draws from far to near. The clouds, hills and
 * lit windows come from a seed, so the same arguments repeat them.
 */
#include "scenery.hpp"

#include <cmath>

#include "services/draw.hpp"

namespace tavek::art {

void dark_footer(Framebuffer& fb, const Ramp& ramp) { vertical_ramp(fb, 0, 166, 319, 199, ramp); }

// Works on the pixels already there, so it has to follow the scenery it darkens. A second pass
// changes only greys: 31 becomes 19, then 16.
void darken_rows(Framebuffer& fb, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int c = fb.at(x, y);
      int dark = c;
      // The bright and middle colours land in the same dark block, 176 to 247: 40 becomes 184 and
      // 110 becomes 182. Colours from 176 up stay as they are.
      if (c < 16)
        dark = 16;
      else if (c < 32)
        dark = 16 + (c - 16) / 5;
      else if (c < 104)
        dark = c + 144;
      else if (c < 176)
        dark = c + 72;
      fb.plot(x, y, static_cast<std::uint8_t>(dark));
    }
  }
}

void day_sky(Framebuffer& fb, int horizon_y, std::uint32_t seed) {
  vertical_ramp(fb, 0, 0, 319, horizon_y, {176, 104, 126, 150, 78, 102, 102, 100});
  for (int y = 20; y < horizon_y - 10; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Stretching y by 2.2 makes the clouds wider than they are tall.
      const double n = cloud_noise(x, y * 2.2, 90, 4, seed);
      // Noise up to 0.56 leaves the sky showing; 0.66 gives 0.4 along the cloud ramp and 0.81 its
      // end.
      const double v = (n - 0.56) * 4;
      if (v > 0) fb.plot(x, y, ramp_colour({174, 102, 29, 31}, v, x, y));
    }
  }
}

void building(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t wall, std::uint8_t edge,
              std::uint8_t window, std::uint8_t lit, std::uint32_t seed) {
  fill_box(fb, x1, y1, x2, y2, wall);
  fill_box(fb, x1 - 1, y1 - 3, x2 + 1, y1, edge);
  fill_box(fb, x2 - 2, y1, x2, y2, edge);
  Scatter scatter(seed);
  for (int y = y1 + 6; y + 8 < y2 - 6; y += 12) {
    // The bounds keep windows off the shaded strip at the right: with x1 = 0 and x2 = 40 they
    // start at 4, 14 and 24.
    for (int x = x1 + 4; x + 6 < x2 - 3; x += 10) {
      fill_box(fb, x, y, x + 5, y + 7, scatter.unit() < 0.3 ? lit : window);
      draw_line(fb, x, y + 8, x + 5, y + 8, edge);
    }
  }
}

void car(Framebuffer& fb, int x, int ground_y, std::uint8_t body, std::uint8_t shade) {
  const int y = ground_y;
  fill_polygon(fb,
               {{x, y - 6},
                {x + 2, y - 13},
                {x + 14, y - 15},
                {x + 22, y - 25},
                {x + 46, y - 25},
                {x + 56, y - 15},
                {x + 68, y - 13},
                {x + 70, y - 6},
                {x + 70, y - 4},
                {x, y - 4}},
               body);
  fill_box(fb, x, y - 8, x + 70, y - 4, shade);
  fill_polygon(fb, {{x + 25, y - 23}, {x + 33, y - 23}, {x + 33, y - 15}, {x + 18, y - 15}}, 79);
  fill_polygon(fb, {{x + 36, y - 23}, {x + 45, y - 23}, {x + 53, y - 15}, {x + 36, y - 15}}, 79);
  fill_box(fb, x + 66, y - 12, x + 70, y - 10, 14);
  fill_box(fb, x, y - 12, x + 2, y - 10, 40);
  // The body ends at y - 4, while a wheel centred at y - 5 with half-height 5 reaches down to
  // ground_y.
  for (int wheel_x : {x + 15, x + 55}) {
    fill_ellipse(fb, wheel_x, y - 5, 6, 5, 17);
    fill_ellipse(fb, wheel_x, y - 5, 3, 2, 26);
  }
}

void tree(Framebuffer& fb, int x, int ground_y, int height, std::uint8_t trunk, std::uint8_t leaves,
          std::uint8_t light) {
  // For height 50 the crown is 20, centred 30 above the ground. The trunk is drawn first and runs
  // up to that centre, so the leaves hide its top.
  const int crown = height * 2 / 5;
  fill_box(fb, x - 2, ground_y - height + crown, x + 2, ground_y, trunk);
  const int cy = ground_y - height + crown;
  fill_ellipse(fb, x, cy, crown, crown * 4 / 5, leaves);
  fill_ellipse(fb, x - crown / 2, cy + crown / 4, crown / 2, crown * 2 / 5, leaves);
  fill_ellipse(fb, x + crown / 2, cy + crown / 4, crown / 2, crown * 2 / 5, leaves);
  fill_ellipse(fb, x - crown / 3, cy - crown / 3, crown / 3, crown / 4, light);
}

void ridge(Framebuffer& fb, int base_y, int height, double roughness, std::uint8_t colour,
           std::uint32_t seed) {
  for (int x = 0; x < 320; ++x) {
    // Higher roughness narrows the hills: 2 makes the coarsest noise cell 60 pixels wide.
    const double n = cloud_noise(x, 0, 120 / roughness, 4, seed);
    const int top = base_y - static_cast<int>(n * height);
    draw_line(fb, x, top, x, base_y, colour);
  }
}

}  // namespace tavek::art
