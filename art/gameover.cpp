/*
 * Paints the end screen from back to front, sky, stars, rope and noose, with the two words last so
 * that nothing covers them.
 */
#include "letters.hpp"
#include "paint.hpp"
#include "pictures.hpp"
#include "services/draw.hpp"

namespace tavek::art {

// A blood-red dusk with the empty noose hanging over the words.
void draw_gameover(Framebuffer& fb) {
  vertical_ramp(fb, 0, 0, 319, 199, {0, 248, 184, 184, 208, 232, 208, 184, 0});
  Scatter scatter(13);
  sprinkle_stars(fb, scatter, 120, 0, 0, 319, 40, {18, 20, 22}, 0);
  thick_line(fb, 160, 0, 160, 30, 2, 6);
  draw_circle(fb, 160, 38, 8, 6);
  // A second ring one pixel to the right thickens the sides of the loop.
  draw_circle(fb, 161, 38, 8, 6);
  const LetterStyle style{36, 50, 8, 8};
  // Both words come to 4 * (36 + 8) - 8 = 168 pixels, so each starts at x 76.
  const int game_left = 160 - word_width("GAME", style) / 2;
  const int over_left = 160 - word_width("OVER", style) / 2;
  const WordColours colours{112, 0, 40, 84};
  draw_solid_word(fb, "GAME", game_left, 56, style, 5, colours);
  draw_solid_word(fb, "OVER", over_left, 118, style, 5, colours);
}

}  // namespace tavek::art
