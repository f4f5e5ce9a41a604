#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// Rolling hills and a picket fence behind the lawn.
void draw_country(Framebuffer& fb) {
  ridge(fb, 120, 30, 1, 145, 61);
  ridge(fb, 128, 18, 1.5, 144, 62);
  vertical_ramp(fb, 0, 128, 319, 165, {144, 72, 72, 96});
  for (int x = 4; x < 320; x += 9) {
    fill_box(fb, x, 112, x + 4, 130, 30);
    fb.plot(x + 2, 111, 30);
  }
  fill_box(fb, 0, 116, 319, 117, 29);
  fill_box(fb, 0, 124, 319, 125, 29);
}

// The hum: rings of trembling grass around the hero's feet, and a sign.
void draw_hum(Framebuffer& fb) {
  for (int r : {34, 48, 62}) draw_circle(fb, 120, 164, r, 144, 0.18);
  for (int x : {70, 90, 150, 170}) {
    draw_line(fb, x, 150, x + 2, 146, 121);
    draw_line(fb, x + 2, 146, x + 4, 150, 121);
  }
  fill_box(fb, 160, 128, 162, 152, 114);
  fill_box(fb, 146, 118, 178, 132, 30);
  draw_box(fb, 146, 118, 178, 132, 114);
  font_text(fb, "KEEP", 147, 121, 112);
}

// Under the lawn, in the dark band: a buried shaft where the pole waits.
void draw_underground(Framebuffer& fb) {
  dark_footer(fb, {210, 186, 184, 176});
  fill_box(fb, 112, 166, 128, 199, 16);
  draw_box(fb, 111, 166, 129, 199, 19);
  fill_box(fb, 118, 170, 122, 199, 20);
  for (int y = 174; y < 200; y += 8) draw_line(fb, 112, y, 128, y, 18);
  for (int x : {40, 60, 200, 260}) fill_ellipse(fb, x, 180 + (x % 13), 5, 3, 208);
}

}  // namespace

// Level 6: a peaceful lawn that hums with something underground.
void draw_level6(Framebuffer& fb) {
  day_sky(fb, 120, 66);
  draw_country(fb);
  tree(fb, 40, 136, 70, 114, 121, 145);
  tree(fb, 286, 132, 56, 114, 121, 145);
  draw_hum(fb);
  draw_underground(fb);
}

}  // namespace tavek::art
