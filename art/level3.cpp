#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// A weight of many tons hanging from the ceiling beam on its rope.
void hanging_weight(Framebuffer& fb, int x, int rope_top, int top, int width, int height) {
  draw_line(fb, x, rope_top, x, top, 26);
  fill_polygon(fb, {{x - 5, top}, {x + 5, top}, {x + 8, top + 6}, {x - 8, top + 6}}, 20);
  fill_box(fb, x - width / 2, top + 6, x + width / 2, top + 6 + height, 21);
  fill_box(fb, x - width / 2, top + 6, x - width / 2 + 3, top + 6 + height, 24);
  fill_box(fb, x + width / 2 - 3, top + 6, x + width / 2, top + 6 + height, 19);
  font_text_centred(fb, "10T", x, top + 6 + height / 2 - 4, 44);
}

// A barbell lying on the floor.
void barbell(Framebuffer& fb, int x, int y) {
  fill_box(fb, x, y - 2, x + 50, y, 26);
  for (int dx : {2, 8, 40, 46}) fill_box(fb, x + dx, y - 12, x + dx + 4, y + 8, 17);
}

// The gym hall: panelled walls under a dark ceiling, a wooden floor.
void draw_hall(Framebuffer& fb) {
  vertical_ramp(fb, 0, 0, 319, 30, {16, 17, 18});
  fill_box(fb, 0, 31, 319, 38, 114);
  draw_line(fb, 0, 38, 319, 38, 186);
  vertical_ramp(fb, 0, 39, 319, 139, {158, 158, 159, 159, 160});
  for (int x = 0; x < 320; x += 40) draw_line(fb, x, 39, x, 139, 134);
  fill_box(fb, 0, 100, 319, 101, 137);
  fill_box(fb, 0, 132, 319, 139, 134);
  draw_line(fb, 0, 132, 319, 132, 138);
  vertical_ramp(fb, 0, 140, 319, 165, {114, 138, 138, 162});
  for (int y = 145; y < 166; y += 5) draw_line(fb, 0, y, 319, y, 114);
}

// A rack of dumbbells against the wall.
void dumbbell_rack(Framebuffer& fb, int x, int y) {
  fill_box(fb, x, y, x + 40, y + 2, 19);
  fill_box(fb, x + 2, y + 2, x + 4, y + 24, 19);
  fill_box(fb, x + 36, y + 2, x + 38, y + 24, 19);
  for (int dx = 4; dx < 38; dx += 9) {
    fill_box(fb, x + dx, y - 5, x + dx + 2, y - 1, 17);
    fill_box(fb, x + dx + 3, y - 4, x + dx + 4, y - 2, 26);
    fill_box(fb, x + dx + 5, y - 5, x + dx + 7, y - 1, 17);
  }
}

// The villains' banner and a punching bag.
void draw_fittings(Framebuffer& fb) {
  dumbbell_rack(fb, 146, 134);
  fill_box(fb, 162, 52, 196, 70, 4);
  font_text_centred(fb, "GYM", 179, 57, 14);
  draw_line(fb, 178, 39, 178, 84, 26);
  fill_ellipse(fb, 178, 106, 9, 22, 112);
  fill_ellipse(fb, 175, 100, 3, 12, 136);
}

}  // namespace

// Level 3: the villains' gym, with huge weights hanging over the floor.
void draw_level3(Framebuffer& fb) {
  draw_hall(fb);
  draw_fittings(fb);
  hanging_weight(fb, 30, 39, 70, 40, 30);
  hanging_weight(fb, 70, 39, 44, 22, 18);
  hanging_weight(fb, 300, 39, 60, 30, 26);
  barbell(fb, 20, 158);
  barbell(fb, 160, 158);
  dark_footer(fb, {186, 184, 176, 0});
}

}  // namespace tavek::art
