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

// Low warehouses and a crane on the far quay, dim against the sunset.
void draw_quay(Framebuffer& fb) {
  fill_box(fb, 140, 114, 319, 119, 137);
  fill_box(fb, 150, 102, 236, 114, 137);
  fill_polygon(fb, {{148, 102}, {164, 96}, {222, 96}, {238, 102}}, 136);
  for (int x = 158; x < 232; x += 14) fill_box(fb, x, 106, x + 5, 111, 136);
  fill_box(fb, 292, 92, 319, 119, 137);
  thick_line(fb, 60, 118, 60, 50, 3, 18);
  thick_line(fb, 60, 52, 96, 62, 2, 18);
  draw_line(fb, 92, 62, 92, 84, 18);
  fill_box(fb, 88, 84, 96, 90, 186);
}

// The dark shed on the left, where the gunman lurks: tarred planks under a
// sagging roof, and a black window from which his gun comes out of the
// shadow.
void draw_shed(Framebuffer& fb) {
  constexpr int kRight = 46;
  fill_box(fb, 0, 60, kRight, 151, 210);
  for (int x = 0; x < kRight; x += 6) draw_line(fb, x, 62, x, 151, 186);
  for (int y = 68; y < 150; y += 19) {
    for (int x = 2; x < kRight; x += 12) fb.plot(x, y, 28);
  }
  fill_polygon(fb, {{-6, 64}, {0, 50}, {kRight + 6, 58}, {kRight + 8, 66}}, 184);
  draw_line(fb, -6, 64, kRight + 8, 66, 16);
  fill_box(fb, kRight - 2, 60, kRight, 151, 16);
  fill_box(fb, 0, 96, kRight - 8, 126, 16);
  draw_box(fb, 0, 95, kRight - 7, 127, 186);
  fill_box(fb, 12, 134, 30, 151, 16);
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
  fill_box(fb, 58, 136, 74, 150, 138);
  draw_box(fb, 58, 136, 74, 150, 186);
  draw_line(fb, 58, 136, 74, 150, 186);
}

}  // namespace

// Level 2: the old docks at dusk; the gunman lurks in the dark shed on the left.
void draw_level2(Framebuffer& fb) {
  draw_sky_and_sea(fb);
  draw_quay(fb);
  draw_pier(fb);
  draw_shed(fb);
  dark_footer(fb, {186, 184, 176, 0});
}

}  // namespace tavek::art
