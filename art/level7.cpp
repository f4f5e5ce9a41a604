#include <algorithm>
#include <cmath>

#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// Where the far edge of the field meets the sky.
constexpr int kHorizon = 122;

// The lamp hangs right above the hero's head; its light falls in a cone from
// the lamp's mouth to a wide pool on the grass at his feet.
constexpr int kLampX = 120;
constexpr int kLampMouthY = 43;
constexpr int kGroundY = 165;
constexpr int kMouthHalfWidth = 6;
constexpr int kPoolHalfWidth = 60;

// The night sky over the old airfield, darkest overhead, with its stars.
void draw_night(Framebuffer& fb) {
  vertical_ramp(fb, 0, 0, 319, kHorizon, {0, 248, 176, 176, 200});
  Scatter scatter(7);
  sprinkle_stars(fb, scatter, 120, 0, 0, 319, 90, {19, 22, 26, 30}, 176);
  sprinkle_stars(fb, scatter, 80, 0, 0, 319, 60, {19, 22, 24}, 0);
  star(fb, 196, 18, 3, 31, 24);
  star(fb, 292, 52, 2, 29, 22);
}

// The far side of the field: the runway with its edge lights, and Hangar 8
// small against the sky, its doors open a crack.
void draw_far_field(Framebuffer& fb) {
  vertical_ramp(fb, 0, kHorizon + 1, 319, kGroundY, {216, 192, 192, 216});
  fill_box(fb, 0, kHorizon + 1, 319, kHorizon + 2, 17);
  for (int x = 6; x < 320; x += 14) fb.plot(x, kHorizon, x % 28 == 6 ? 40 : 14);
  fill_polygon(fb, {{258, 108}, {266, 102}, {290, 102}, {298, 108}, {298, 122}, {258, 122}}, 18);
  fill_box(fb, 279, 110, 279, 121, 14);
}

// The light of the lamp: pale in the air, a pool of lit grass on the
// ground, its edges dithered into the dark.
void draw_lamp_light(Framebuffer& fb) {
  const Ramp air = {92, 164, 164, 152};
  const Ramp grass = {168, 144, 144};
  for (int y = kLampMouthY; y <= kGroundY; ++y) {
    const double t = double(y - kLampMouthY) / (kGroundY - kLampMouthY);
    const double half = kMouthHalfWidth + t * (kPoolHalfWidth - kMouthHalfWidth);
    for (int x = static_cast<int>(kLampX - half); x <= static_cast<int>(kLampX + half); ++x) {
      const std::uint8_t light =
          y <= kHorizon ? ramp_colour(air, double(y - kLampMouthY) / (kHorizon - kLampMouthY), x, y)
                        : ramp_colour(grass, double(y - kHorizon) / (kGroundY - kHorizon), x, y);
      const double inside = half - std::abs(x - kLampX);
      fb.plot(x, y, ramp_colour({fb.at(x, y), light}, inside / 4, x, y));
    }
  }
}

// The old lamp post on the right, its arm reaching over the hero.
void draw_lamp(Framebuffer& fb) {
  fill_box(fb, 151, 34, 153, kGroundY, 20);
  fill_box(fb, 124, 33, 153, 35, 20);
  fill_polygon(fb, {{113, 42}, {116, 36}, {124, 36}, {127, 42}}, 19);
  draw_line(fb, 115, 42, 125, 42, 15);
  fb.plot(kLampX, 43, 14);
  fill_box(fb, 147, 162, 157, kGroundY, 19);
}

// The hedge along the left of the field, Smidge's hiding place: his gun comes
// out of the dark gap at y 108 to 112, where two small red eyes glare.
void draw_hedge(Framebuffer& fb) {
  fill_box(fb, 0, 62, 32, kGroundY, 192);
  fill_box(fb, 0, 58, 28, 62, 192);
  Scatter scatter(71);
  sprinkle_stars(fb, scatter, 600, 0, 58, 32, kGroundY, {216, 120, 17}, 192);
  fill_box(fb, 0, 96, 24, 124, 16);
  fill_box(fb, 0, 96, 24, 97, 192);
  for (int x : {9, 15}) fill_box(fb, x, 102, x + 1, 102, 40);
}

// The crate the plane dropped, its parachute spread on the grass beside it,
// and TAVEK's two spent flares.
void draw_drop(Framebuffer& fb) {
  fill_box(fb, 212, 140, 240, 163, 114);
  draw_box(fb, 212, 140, 240, 163, 186);
  draw_line(fb, 212, 140, 240, 163, 186);
  draw_line(fb, 240, 140, 212, 163, 186);
  fill_box(fb, 212, 138, 226, 140, 186);
  fill_ellipse(fb, 266, 160, 22, 5, 24);
  for (int x = 250; x < 286; x += 8) draw_line(fb, x, 157, x + 4, 163, 21);
  draw_line(fb, 240, 146, 248, 157, 23);
  draw_line(fb, 240, 152, 254, 158, 23);
  for (int x : {166, 176}) {
    draw_line(fb, x, 161, x + 6, 159, 4);
    fb.plot(x + 7, 159, 112);
  }
}

}  // namespace

// Level 7: night at the edge of the old airfield, where Smidge lies in wait
// in the hedge and TAVEK stands under the one lamp.
void draw_level7(Framebuffer& fb) {
  draw_night(fb);
  draw_far_field(fb);
  draw_lamp_light(fb);
  draw_lamp(fb);
  draw_hedge(fb);
  draw_drop(fb);
  dark_footer(fb, {192, 216, 192, 0});
}

}  // namespace tavek::art
