#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// The skyline behind the street.
void draw_skyline(Framebuffer& fb) {
  building(fb, 4, 14, 46, 108, 150, 128, 104, 92, 1);
  building(fb, 52, 32, 90, 108, 156, 132, 108, 92, 2);
  building(fb, 150, 4, 196, 108, 148, 124, 104, 92, 3);
  building(fb, 204, 24, 250, 108, 153, 129, 107, 92, 4);
  building(fb, 258, 10, 314, 108, 146, 122, 104, 92, 5);
}

// The corner shop across the street: a pale front, an awning and a big
// window.
void draw_shop(Framebuffer& fb) {
  fill_box(fb, 92, 40, 148, 108, 86);
  fill_box(fb, 90, 34, 150, 40, 64);
  for (int x = 92; x < 150; x += 8) fill_box(fb, x, 40, x + 3, 48, 40);
  for (int x = 96; x < 150; x += 8) fill_box(fb, x, 40, x + 3, 48, 87);
  font_text_centred(fb, "SHOP", 120, 50, 40);
  fill_box(fb, 96, 62, 130, 98, 100);
  draw_box(fb, 95, 61, 131, 99, 132);
  draw_line(fb, 100, 90, 110, 66, 31);
  draw_line(fb, 106, 94, 118, 66, 31);
  fill_box(fb, 96, 92, 130, 98, 158);
  fill_ellipse(fb, 104, 89, 3, 3, 66);
  fill_ellipse(fb, 114, 89, 3, 3, 40);
  fill_ellipse(fb, 124, 89, 3, 3, 72);
  fill_box(fb, 134, 66, 146, 108, 134);
  fb.plot(136, 88, 44);
}

// The pavement in front of the shops, its kerb, and a wide road of two lanes
// with a zebra crossing: the hero crosses it, and where the car flattens him
// he lies on the road.
void draw_road(Framebuffer& fb) {
  fill_box(fb, 0, 108, 319, 115, 26);
  draw_line(fb, 0, 108, 319, 108, 28);
  fill_box(fb, 0, 116, 319, 117, 24);
  fill_box(fb, 0, 118, 319, 165, 22);
  for (int x = 6; x < 320; x += 24) fill_box(fb, x, 143, x + 11, 143, 44);
  for (int x = 92; x <= 144; x += 10) fill_box(fb, x, 119, x + 5, 165, 29);
}

// A lamp post and a traffic light on the pavement.
void draw_street_furniture(Framebuffer& fb) {
  fill_box(fb, 170, 60, 172, 114, 19);
  fill_box(fb, 166, 46, 176, 72, 17);
  fill_ellipse(fb, 171, 51, 3, 2, 40);
  fill_ellipse(fb, 171, 59, 3, 2, 186);
  fill_ellipse(fb, 171, 67, 3, 2, 192);
  fill_box(fb, 80, 28, 81, 114, 19);
  fill_box(fb, 80, 26, 90, 28, 19);
  fill_box(fb, 86, 29, 92, 31, 92);
}

}  // namespace

// Level 1: a busy street with a zebra crossing.
void draw_level1(Framebuffer& fb) {
  day_sky(fb, 108, 21);
  draw_skyline(fb);
  draw_shop(fb);
  draw_road(fb);
  draw_street_furniture(fb);
  car(fb, 6, 165, 40, 112);
  car(fb, 226, 139, 34, 106);
  dark_footer(fb, {19, 18, 17, 16, 0});
}

}  // namespace tavek::art
