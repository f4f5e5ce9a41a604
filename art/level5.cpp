#include "paint.hpp"
#include "pictures.hpp"
#include "scenery.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// A clipped hedge; its top is rounded and its face speckled with leaves.
void hedge(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint32_t seed) {
  fill_box(fb, x1, y1 + 4, x2, y2, 112 + 8);
  fill_box(fb, x1 + 3, y1, x2 - 3, y1 + 4, 120);
  Scatter scatter(seed);
  sprinkle_stars(fb, scatter, (x2 - x1) * (y2 - y1) / 6, x1, y1, x2, y2, {144, 122}, 120);
}

// A flower bed of dots in three colours.
void flower_bed(Framebuffer& fb, int x1, int x2, int y, std::uint32_t seed) {
  fill_ellipse(fb, (x1 + x2) / 2, y, (x2 - x1) / 2, 5, 186);
  Scatter scatter(seed);
  for (int i = 0; i < (x2 - x1); ++i) {
    const int x = scatter.between(x1 + 4, x2 - 4), dy = scatter.between(-4, 1);
    const std::uint8_t colours[] = {40, 44, 13, 15, 36};
    fb.plot(x, y + dy, colours[scatter.between(0, 4)]);
  }
}

// The manor at the end of the garden.
void draw_manor(Framebuffer& fb) {
  fill_box(fb, 150, 70, 318, 128, 158);
  fill_polygon(fb, {{144, 70}, {234, 40}, {324, 70}}, 112);
  for (int x = 160; x < 310; x += 22) {
    fill_box(fb, x, 80, x + 9, 96, 106);
    fill_box(fb, x, 104, x + 9, 120, 106);
  }
  fill_box(fb, 228, 100, 240, 128, 113);
}

// A stone fountain on the lawn.
void draw_fountain(Framebuffer& fb) {
  fill_ellipse(fb, 166, 150, 20, 5, 26);
  fill_box(fb, 146, 144, 186, 150, 25);
  fill_ellipse(fb, 166, 144, 20, 4, 79);
  fill_box(fb, 164, 126, 168, 144, 26);
  fill_ellipse(fb, 166, 126, 8, 2, 26);
  for (int dx : {-6, -3, 0, 3, 6})
    draw_line(fb, 166, 118, 166 + dx, 126 + (dx < 0 ? -dx : dx) / 2, 87);
}

}  // namespace

// Level 5: the villain's garden, where a guard squints out from behind the hedge.
void draw_level5(Framebuffer& fb) {
  day_sky(fb, 128, 55);
  ridge(fb, 128, 22, 1, 129, 56);
  draw_manor(fb);
  tree(fb, 80, 132, 60, 114, 121, 145);
  tree(fb, 300, 140, 50, 114, 121, 145);
  vertical_ramp(fb, 0, 128, 319, 165, {121, 144, 72, 72});
  for (int x = 0; x < 320; x += 3) fb.plot(x, 140 + (x * 7) % 25, 121);
  flower_bed(fb, 40, 90, 152, 5);
  flower_bed(fb, 150, 195, 160, 6);
  draw_fountain(fb);
  hedge(fb, 0, 90, 34, 165, 57);
  fill_box(fb, 0, 100, 26, 122, 192);
  // The guard's eyes in the gap, screwed up in a squint.
  for (int x : {7, 14}) draw_line(fb, x, 105, x + 3, 104, 29);
  dark_footer(fb, {192, 216, 192, 0});
}

}  // namespace tavek::art
