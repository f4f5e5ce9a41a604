#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// The skyline behind the street.
void draw_skyline(Framebuffer& fb) {
  building(fb, 4, 40, 46, 140, 150, 128, 104, 92, 1);
  building(fb, 52, 60, 90, 140, 156, 132, 108, 92, 2);
  building(fb, 150, 30, 196, 140, 148, 124, 104, 92, 3);
  building(fb, 204, 52, 250, 140, 153, 129, 107, 92, 4);
  building(fb, 258, 36, 314, 140, 146, 122, 104, 92, 5);
}

// The corner shop behind the hero: a pale front, an awning and a big window.
void draw_shop(Framebuffer& fb) {
  fill_box(fb, 92, 70, 148, 140, 86);
  fill_box(fb, 90, 64, 150, 70, 64);
  for (int x = 92; x < 150; x += 8) fill_box(fb, x, 70, x + 3, 78, 40);
  for (int x = 96; x < 150; x += 8) fill_box(fb, x, 70, x + 3, 78, 87);
  font_text_centred(fb, "SHOP", 120, 80, 40);
  fill_box(fb, 96, 92, 130, 128, 100);
  draw_box(fb, 95, 91, 131, 129, 132);
  draw_line(fb, 100, 120, 110, 96, 31);
  draw_line(fb, 106, 124, 118, 96, 31);
  fill_box(fb, 96, 122, 130, 128, 158);
  fill_ellipse(fb, 104, 119, 3, 3, 66);
  fill_ellipse(fb, 114, 119, 3, 3, 40);
  fill_ellipse(fb, 124, 119, 3, 3, 72);
  fill_box(fb, 134, 96, 146, 140, 134);
  fb.plot(136, 118, 44);
}

// The road with its zebra crossing, kerb and pavement.
void draw_road(Framebuffer& fb) {
  fill_box(fb, 0, 140, 319, 147, 26);
  draw_line(fb, 0, 140, 319, 140, 28);
  fill_box(fb, 0, 148, 319, 149, 24);
  fill_box(fb, 0, 150, 319, 165, 22);
  for (int x = 6; x < 320; x += 24) fill_box(fb, x, 157, x + 11, 157, 44);
  for (int x = 92; x <= 144; x += 10) fill_box(fb, x, 151, x + 5, 165, 29);
}

// A lamp post and a traffic light at the crossing.
void draw_street_furniture(Framebuffer& fb) {
  fill_box(fb, 170, 92, 172, 146, 19);
  fill_box(fb, 166, 78, 176, 104, 17);
  fill_ellipse(fb, 171, 83, 3, 2, 40);
  fill_ellipse(fb, 171, 91, 3, 2, 186);
  fill_ellipse(fb, 171, 99, 3, 2, 192);
  fill_box(fb, 80, 60, 81, 146, 19);
  fill_box(fb, 80, 58, 90, 60, 19);
  fill_box(fb, 86, 61, 92, 63, 92);
}

}  // namespace

// Level 1: a busy street with a zebra crossing.
void draw_level1(Framebuffer& fb) {
  day_sky(fb, 140, 21);
  draw_skyline(fb);
  draw_shop(fb);
  draw_road(fb);
  draw_street_furniture(fb);
  car(fb, 6, 165, 40, 112);
  car(fb, 226, 165, 34, 106);
  dark_footer(fb, {19, 18, 17, 16, 0});
}

}  // namespace tavek::art
