/*
 * Paints the title picture from back to front, so that each layer covers the one before: the sky,
 * then the hill and gallows in silhouette, then the word and its tagline.
 */
#include "letters.hpp"
#include "paint.hpp"
#include "pictures.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// Night over a dark hill, warming towards the horizon.
void draw_sky(Framebuffer& fb) {
  vertical_ramp(fb, 0, 0, 319, 199, {0, 248, 176, 176, 178, 202, 180, 106, 131, 110, 113});
  Scatter scatter(7);
  // The stars replace only pixels of exactly colour 0 here and 176 below, so the ramp must come
  // first. Sharing one scatter gives the second batch fresh positions.
  sprinkle_stars(fb, scatter, 260, 0, 0, 319, 120, {19, 21, 24, 28, 31}, 0);
  sprinkle_stars(fb, scatter, 200, 0, 0, 319, 120, {20, 23, 26}, 176);
  star(fb, 24, 18, 4, 31, 24);
  star(fb, 296, 30, 3, 31, 24);
  star(fb, 286, 124, 3, 30, 23);
}

// The hill, and the gallows standing on it against the glow.
void draw_hill_and_gallows(Framebuffer& fb) {
  fill_polygon(
      fb,
      {{0, 170}, {40, 158}, {90, 152}, {150, 160}, {230, 166}, {320, 158}, {320, 200}, {0, 200}},
      16);
  fill_box(fb, 268, 128, 270, 162, 17);
  fill_box(fb, 250, 128, 272, 130, 17);
  thick_line(fb, 258, 130, 268, 140, 2, 17);
  fill_box(fb, 258, 160, 282, 163, 17);
  draw_line(fb, 253, 131, 253, 140, 114);
  draw_circle(fb, 253, 144, 3, 114);
  for (int x : {24, 40, 196, 204}) {
    // The remainders vary the trees: x 24 gives 3, a trunk top at y 149, while x 196 gives 0 and y
    // 152.
    fill_box(fb, x, 152 - (x % 7), x + 1, 170, 16);
    fill_ellipse(fb, x, 148 - (x % 7), 4 + x % 3, 6, 16);
  }
}

}  // namespace

void draw_logo(Framebuffer& fb) {
  draw_sky(fb);
  draw_hill_and_gallows(fb);
  const LetterStyle style{44, 64, 10, 7};
  const int left = 160 - word_width("TAVEK", style) / 2;
  draw_solid_word(fb, "TAVEK", left, 30, style, 6, {186, 6, 44, 92});
  // The shadow, one pixel right and down, must go first or it would cover the lettering.
  font_text_centred(fb, "A GAME OF LETTERS AND PERIL", 161, 121, 0);
  font_text_centred(fb, "A GAME OF LETTERS AND PERIL", 160, 120, 79);
}

}  // namespace tavek::art
