#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// Riveted steel walls lit from above, a steel floor.
void draw_lair(Framebuffer& fb) {
  vertical_ramp(fb, 0, 0, 319, 30, {16, 17, 18, 19});
  vertical_ramp(fb, 0, 31, 319, 150, {20, 22, 24, 25, 24});
  for (int x = 0; x < 320; x += 32) {
    draw_line(fb, x, 31, x, 150, 21);
    for (int y = 36; y < 150; y += 12) fb.plot(x + 3, y, 27);
  }
  fill_box(fb, 0, 150, 319, 165, 22);
  thick_line(fb, 0, 40, 319, 40, 3, 19);
  thick_line(fb, 0, 46, 319, 46, 2, 109);
  for (int x = 16; x < 320; x += 64) fill_box(fb, x, 38, x + 4, 48, 26);
  for (int x = 0; x < 320; x += 20) draw_line(fb, x, 150, x - 10, 165, 21);
  draw_line(fb, 0, 150, 319, 150, 26);
}

// A round window onto space, with the earth in the doomsday machine's sight.
void draw_window(Framebuffer& fb) {
  fill_ellipse(fb, 50, 66, 30, 26, 19);
  fill_ellipse(fb, 50, 66, 26, 22, 0);
  fill_ellipse(fb, 44, 70, 11, 9, 33);
  fill_ellipse(fb, 42, 68, 5, 4, 50);
  fill_ellipse(fb, 47, 73, 4, 3, 50);
  for (int i = 0; i < 8; ++i) fb.plot(32 + i * 5, 50 + (i * 7) % 30, 29);
}

// The doomsday machine: a great barrel over a humming base, its core glowing
// at (200,120), wide enough for the beam's head at (191,130) to strike it.
void draw_machine(Framebuffer& fb) {
  fill_box(fb, 196, 134, 316, 165, 21);
  fill_box(fb, 196, 134, 316, 137, 26);
  fill_ellipse(fb, 250, 110, 56, 34, 109);
  fill_ellipse(fb, 246, 104, 46, 26, 133);
  thick_line(fb, 230, 96, 132, 62, 12, 23);
  thick_line(fb, 230, 91, 134, 58, 3, 26);
  fill_ellipse(fb, 132, 62, 9, 8, 19);
  fill_ellipse(fb, 132, 62, 5, 4, 35);
  font_text(fb, "DOOM", 232, 92, 112);
  for (int x = 196; x < 316; x += 12) {
    fill_polygon(fb, {{x, 160}, {x + 6, 160}, {x + 12, 165}, {x + 6, 165}}, 44);
  }
  fill_ellipse(fb, 200, 120, 14, 13, 40);
  fill_ellipse(fb, 200, 120, 7, 6, 88);
  fill_ellipse(fb, 200, 120, 3, 2, 15);
  for (int x = 270; x < 312; x += 8) fill_box(fb, x, 142, x + 4, 146, x % 16 ? 44 : 48);
}

// The villain at his controls on the far right.
void draw_villain(Framebuffer& fb) {
  fill_ellipse(fb, 300, 96, 8, 7, 29);
  fill_box(fb, 294, 104, 306, 134, 5);
  fill_polygon(fb, {{290, 104}, {310, 104}, {316, 134}, {284, 134}}, 5);
  fb.plot(297, 95, 40);
  fb.plot(303, 95, 40);
  draw_line(fb, 297, 100, 303, 100, 16);
  draw_line(fb, 295, 92, 299, 94, 16);
  draw_line(fb, 305, 92, 301, 94, 16);
  fill_polygon(fb, {{290, 96}, {300, 84}, {310, 96}, {308, 90}, {300, 88}, {292, 90}}, 5);
}

// TAVEK's rocket, docked through a hatch in the left wall, and beside it
// his pocket beam on its tripod, aimed at the machine: the ending's beam
// leaves its muzzle at (75,130).
void draw_rocket_and_beam_gun(Framebuffer& fb) {
  fill_ellipse(fb, 0, 130, 28, 26, 17);
  fill_ellipse(fb, 0, 130, 24, 22, 18);
  fill_polygon(fb, {{0, 116}, {28, 116}, {46, 130}, {28, 144}, {0, 144}}, 29);
  fill_polygon(fb, {{0, 116}, {28, 116}, {36, 122}, {0, 122}}, 31);
  fill_box(fb, 6, 116, 11, 144, 40);
  fill_ellipse(fb, 22, 130, 4, 4, 19);
  fill_ellipse(fb, 22, 130, 2, 2, 53);
  for (int dx : {-9, 0, 9}) draw_line(fb, 60, 134, 60 + dx, 150, 19);
  fill_box(fb, 57, 132, 63, 135, 19);
  fill_box(fb, 50, 127, 70, 133, 26);
  draw_line(fb, 50, 127, 70, 127, 29);
  fill_box(fb, 71, 126, 74, 134, 28);
  fill_box(fb, 73, 129, 74, 131, 52);
}

}  // namespace

// Level 9: the villain's lair and his doomsday beam machine, with TAVEK's
// rocket docked at it and his pocket beam set up to fire.
void draw_level9(Framebuffer& fb) {
  draw_lair(fb);
  draw_window(fb);
  draw_rocket_and_beam_gun(fb);
  draw_machine(fb);
  draw_villain(fb);
  dark_footer(fb, {18, 17, 16, 0});
}

}  // namespace tavek::art
