#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// A brick wall across the back of the yard.
void brick_wall(Framebuffer& fb, int y1, int y2) {
  fill_box(fb, 0, y1, 319, y2, 137);
  for (int y = y1; y <= y2; y += 6) {
    draw_line(fb, 0, y, 319, y, 160);
    for (int x = (y / 6) % 2 * 7; x < 320; x += 14) draw_line(fb, x, y, x, y + 5, 160);
  }
  fill_box(fb, 0, y1 - 3, 319, y1 - 1, 26);
}

// A crate and a pair of oil drums.
void draw_clutter(Framebuffer& fb) {
  fill_box(fb, 250, 130, 280, 160, 114);
  draw_box(fb, 250, 130, 280, 160, 186);
  draw_line(fb, 250, 130, 280, 160, 186);
  draw_line(fb, 280, 130, 250, 160, 186);
  for (int x : {288, 304}) {
    fill_box(fb, x, 138, x + 12, 162, 110);
    draw_line(fb, x, 146, x + 12, 146, 186);
    draw_line(fb, x, 154, x + 12, 154, 186);
  }
}

// The small red henchman, on his knees with his hands raised, begging.
void draw_henchman(Framebuffer& fb) {
  draw_circle(fb, 170, 132, 5, 4);
  fill_ellipse(fb, 170, 132, 4, 3, 0);
  fb.plot(168, 131, 4);
  fb.plot(172, 131, 4);
  draw_line(fb, 168, 134, 172, 134, 4);
  draw_line(fb, 170, 137, 170, 152, 4);
  draw_line(fb, 170, 152, 160, 154, 4);
  draw_line(fb, 160, 154, 164, 164, 4);
  draw_line(fb, 170, 152, 176, 164, 4);
  draw_line(fb, 170, 142, 162, 136, 4);
  draw_line(fb, 162, 136, 164, 126, 4);
  draw_line(fb, 170, 142, 178, 136, 4);
  draw_line(fb, 178, 136, 176, 126, 4);
  font_text(fb, "!", 179, 116, 14);
}

}  // namespace

// Level 7: a back yard where a small red henchman pleads for his life.
void draw_level7(Framebuffer& fb) {
  vertical_ramp(fb, 0, 0, 319, 64, {176, 178, 106, 132, 134});
  brick_wall(fb, 64, 140);
  vertical_ramp(fb, 0, 141, 319, 165, {24, 26, 25, 24});
  draw_clutter(fb);
  gunman_corner(fb, 28, 113, 186);
  draw_henchman(fb);
  dark_footer(fb, {19, 18, 17, 16, 0});
}

}  // namespace tavek::art
