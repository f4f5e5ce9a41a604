#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// Blue mountains far off, and the mist that fills the gorge below them.
void draw_distance(Framebuffer& fb) {
  ridge(fb, 132, 46, 1.5, 153, 41);
  ridge(fb, 146, 34, 2, 129, 42);
  vertical_ramp(fb, 0, 146, 319, 166, {129, 153, 154, 174});
}

// A cliff face in layers of rock, from its top edge down into the dark.
void cliff(Framebuffer& fb, std::initializer_list<std::pair<int, int>> outline,
           std::initializer_list<std::pair<int, int>> face) {
  fill_polygon(fb, outline, 114);
  fill_polygon(fb, face, 138);
}

void draw_cliffs(Framebuffer& fb) {
  cliff(fb, {{0, 60}, {30, 64}, {52, 90}, {60, 130}, {66, 200}, {0, 200}},
        {{0, 78}, {24, 82}, {40, 110}, {48, 200}, {0, 200}});
  cliff(fb, {{320, 56}, {280, 60}, {240, 82}, {214, 130}, {204, 200}, {320, 200}},
        {{320, 76}, {290, 80}, {262, 108}, {236, 200}, {320, 200}});
  for (int y = 70; y < 166; y += 9) {
    draw_line(fb, 0, y, 40 - (y - 70) / 8, y + 2, 113);
    draw_line(fb, 250 + (y - 70) / 4, y + 1, 319, y - 1, 113);
  }
  fill_polygon(fb, {{0, 60}, {30, 64}, {40, 76}, {0, 70}}, 120);
  fill_polygon(fb, {{320, 56}, {280, 60}, {262, 72}, {320, 66}}, 120);
}

// The rope bridge: a plank deck along y 160 to 166 between two posts, and
// the hand ropes sagging between them.
void draw_bridge(Framebuffer& fb) {
  fill_box(fb, 54, 160, 214, 163, 6);
  fill_box(fb, 54, 164, 214, 166, 114);
  for (int x = 56; x < 214; x += 6) {
    draw_line(fb, x, 160, x, 163, 114);
    draw_line(fb, x, 164, x, 166, 186);
  }
  for (int x : {52, 212}) fill_box(fb, x, 128, x + 4, 166, 186);
  for (int x = 56; x <= 212; ++x) {
    const double t = (x - 56) / 156.0;
    const int sag = static_cast<int>(14 * 4 * t * (1 - t));
    fb.plot(x, 130 + sag, 138);
    if ((x - 56) % 10 == 0) draw_line(fb, x, 131 + sag, x, 159, 138);
  }
}

// The crane on the far cliff whose hook hangs over the bridge.
void draw_crane(Framebuffer& fb) {
  thick_line(fb, 262, 60, 262, 26, 3, 18);
  thick_line(fb, 262, 30, 116, 35, 3, 18);
  draw_line(fb, 262, 26, 200, 33, 18);
  fill_box(fb, 114, 35, 126, 38, 19);
}

}  // namespace

// Level 4: a rope bridge over a deep gorge, a crane's hook high above it.
void draw_level4(Framebuffer& fb) {
  day_sky(fb, 132, 44);
  draw_distance(fb);
  vertical_ramp(fb, 0, 167, 319, 199, {208, 184, 176, 0});
  draw_cliffs(fb);
  darken_rows(fb, 167, 199);
  draw_crane(fb);
  draw_bridge(fb);
}

}  // namespace tavek::art
