#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// An evening sky over the harbour, the sea below it.
void draw_sky_and_sea(Framebuffer& fb) {
  vertical_ramp(fb, 0, 0, 319, 118, {176, 178, 106, 130, 134, 62, 66, 90});
  fill_ellipse(fb, 250, 112, 14, 12, 92);
  vertical_ramp(fb, 0, 119, 319, 150, {131, 150, 128, 150, 174});
  for (int y = 121; y < 150; y += 2) {
    const int half = 4 + (y - 119) / 2;
    draw_line(fb, 250 - half + (y * 5) % 7, y, 250 + half - (y * 3) % 5, y, 90);
  }
  for (int y = 121; y < 150; y += 3) {
    for (int x = (y * 7) % 11; x < 320; x += 17) draw_line(fb, x, y, x + 5, y, 154);
  }
}

// Old warehouses and a crane on the far quay.
void draw_quay(Framebuffer& fb) {
  fill_box(fb, 140, 114, 319, 119, 137);
  fill_box(fb, 150, 88, 200, 114, 114);
  fill_polygon(fb, {{146, 88}, {175, 74}, {204, 88}}, 112);
  fill_box(fb, 168, 100, 180, 119, 17);
  fill_box(fb, 292, 92, 319, 119, 137);
  thick_line(fb, 60, 118, 60, 50, 3, 18);
  thick_line(fb, 60, 52, 96, 62, 2, 18);
  draw_line(fb, 92, 62, 92, 84, 18);
  fill_box(fb, 88, 84, 96, 90, 186);
}

// The wooden pier the hero stands on, with mooring posts and a coil of rope.
void draw_pier(Framebuffer& fb) {
  fill_box(fb, 0, 150, 319, 165, 114);
  for (int y = 151; y < 166; y += 4) draw_line(fb, 0, y, 319, y, 138);
  for (int x = 12; x < 320; x += 37) draw_line(fb, x, 150, x, 165, 137);
  for (int x : {160, 300}) {
    fill_box(fb, x, 134, x + 8, 152, 6);
    fill_box(fb, x - 1, 132, x + 9, 135, 114);
  }
  draw_circle(fb, 176, 160, 7, 66, 0.4);
  draw_circle(fb, 176, 160, 4, 66, 0.4);
  fill_box(fb, 40, 136, 56, 150, 138);
  draw_box(fb, 40, 136, 56, 150, 186);
  draw_line(fb, 40, 136, 56, 150, 186);
}

}  // namespace

// Level 2: the old docks at dusk; the gunman lurks in the dark shed on the left,
// where his gun comes out of the shadow.
void draw_level2(Framebuffer& fb) {
  draw_sky_and_sea(fb);
  draw_quay(fb);
  draw_pier(fb);
  gunman_corner(fb, 30, 138, 186);
  dark_footer(fb, {186, 184, 176, 0});
}

}  // namespace tavek::art
