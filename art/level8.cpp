#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// The night sky. Below y 86 it is one flat colour, so that the rocket, which
// carries the block it stood in as it climbs, shows no seam.
void draw_night(Framebuffer& fb) {
  vertical_ramp(fb, 0, 0, 319, 86, {0, 248, 176, 176});
  fill_box(fb, 0, 86, 319, 165, 176);
  Scatter scatter(8);
  sprinkle_stars(fb, scatter, 160, 0, 0, 319, 84, {19, 22, 26, 30}, 176);
  sprinkle_stars(fb, scatter, 90, 0, 0, 319, 84, {19, 22, 24}, 0);
  fill_ellipse(fb, 40, 30, 11, 9, 30);
  fill_ellipse(fb, 44, 28, 10, 9, 176);
  star(fb, 150, 20, 3, 31, 24);
  star(fb, 280, 40, 3, 31, 24);
}

// The floodlit hangar behind the hero, its doors open a crack.
void draw_hangar(Framebuffer& fb) {
  fill_polygon(fb, {{90, 80}, {120, 64}, {170, 64}, {200, 80}, {200, 165}, {90, 165}}, 28);
  for (int x = 94; x < 200; x += 6) draw_line(fb, x, 80, x, 164, 27);
  fill_polygon(
      fb, {{90, 80}, {120, 64}, {170, 64}, {200, 80}, {196, 80}, {168, 67}, {122, 67}, {94, 80}},
      26);
  font_text_centred(fb, "HANGAR 8", 145, 70, 112);
  fill_box(fb, 150, 96, 196, 164, 24);
  fill_box(fb, 171, 96, 174, 164, 14);
}

// Low hills far off on the right, a control tower and a floodlight.
void draw_airfield(Framebuffer& fb) {
  fill_polygon(fb, {{200, 150}, {240, 140}, {290, 146}, {320, 138}, {320, 165}, {200, 165}}, 200);
  fill_box(fb, 240, 80, 252, 164, 20);
  fill_box(fb, 232, 66, 260, 80, 20);
  fill_box(fb, 235, 69, 257, 76, 86);
  thick_line(fb, 300, 164, 300, 60, 2, 19);
  fill_polygon(fb, {{294, 54}, {306, 54}, {308, 62}, {292, 62}}, 19);
  fill_box(fb, 295, 56, 305, 58, 15);
}

// The apron at the hero's feet, its edge lights running off into the night.
void draw_apron(Framebuffer& fb) {
  fill_box(fb, 0, 165, 319, 167, 22);
  draw_line(fb, 0, 165, 319, 165, 24);
  for (int x = 4; x < 320; x += 16) fb.plot(x, 166, x % 32 == 4 ? 40 : 44);
}

// The launch pad and gantry at the lower left. The rocket's own block, x 67
// to 77 and y 153 to 164, stays plain sky.
void draw_launch_pad(Framebuffer& fb) {
  fill_box(fb, 60, 165, 84, 167, 26);
  draw_line(fb, 60, 165, 84, 165, 28);
  fill_box(fb, 62, 168, 82, 170, 19);
  draw_line(fb, 56, 164, 56, 110, 42);
  draw_line(fb, 61, 164, 61, 110, 42);
  for (int y = 112; y < 160; y += 8) {
    draw_line(fb, 56, y, 61, y + 8, 42);
    draw_line(fb, 61, y, 56, y + 8, 42);
  }
  draw_line(fb, 61, 150, 65, 150, 42);
  fb.plot(58, 108, 40);
}

}  // namespace

// Level 8: the rocket's launch pad on a night airfield.
void draw_level8(Framebuffer& fb) {
  draw_night(fb);
  draw_hangar(fb);
  draw_airfield(fb);
  draw_apron(fb);
  vertical_ramp(fb, 0, 168, 319, 199, {18, 17, 16, 0});
  draw_launch_pad(fb);
}

}  // namespace tavek::art
