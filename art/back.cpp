/*
 * Paints a patterned backdrop over a 320 x 200 frame. The light fills every pixel first, a
 * staggered grid of dots goes on top, and the letter tiles come last so that they cover both.
 */
#include <cmath>

#include "paint.hpp"
#include "pictures.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// A letter tile of the word game, tilted a little, in one of the dark hues.
void letter_tile(Framebuffer& fb, int x, int y, char letter, int hue) {
  // Hues must stay below 24 to keep edge, face and ink in separate ranges: the largest used, 22,
  // gives 198, 222 and 246, still under the shadow's 248.
  const std::uint8_t edge = static_cast<std::uint8_t>(176 + hue);
  const std::uint8_t face = static_cast<std::uint8_t>(200 + hue);
  const std::uint8_t ink = static_cast<std::uint8_t>(224 + hue);
  fill_box(fb, x + 2, y + 2, x + 17, y + 17, 248);
  fill_box(fb, x, y, x + 15, y + 15, edge);
  fill_box(fb, x, y, x + 14, y + 14, face);
  draw_line(fb, x, y, x + 14, y, ink);
  const char text[2] = {letter, 0};
  font_text(fb, text, x + 4, y + 4, ink);
}

// Soft bands of light falling from the top left.
void draw_light(Framebuffer& fb) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The bands repeat about every 163 pixels across, 26 times two pi, and lean left as y grows.
      const double beam = 0.5 + 0.5 * std::sin((x + y * 0.6) / 26.0);
      const double haze = cloud_noise(x, y, 70, 3, 5);
      const double t = 0.15 + 0.45 * beam * haze + 0.3 * (1 - y / 200.0) * haze;
      fb.plot(x, y, ramp_colour({248, 176, 177, 178, 202, 226}, t, x, y));
    }
  }
}

}  // namespace

void draw_back(Framebuffer& fb) {
  draw_light(fb);
  for (int y = 4; y < 200; y += 16) {
    // Alternate rows start 8 pixels further right: y 4 starts at x 4, y 20 at x 12.
    for (int x = 4 + (y / 16) % 2 * 8; x < 320; x += 16) fb.plot(x, y, 203);
  }
  const struct {
    int x, y;
    char letter;
    int hue;
  } tiles[] = {{14, 12, 'T', 0},   {36, 20, 'A', 4},   {58, 10, 'V', 8},   {80, 18, 'E', 12},
               {102, 8, 'K', 16},  {270, 30, 'W', 20}, {288, 52, 'O', 2},  {262, 74, 'R', 10},
               {284, 98, 'D', 14}, {12, 150, 'G', 6},  {30, 172, 'U', 18}, {52, 156, 'E', 22},
               {272, 150, 'S', 0}, {294, 172, 'S', 4}, {10, 96, 'Q', 8},   {290, 126, 'Z', 12}};
  for (const auto& t : tiles) letter_tile(fb, t.x, t.y, t.letter, t.hue);
}

}  // namespace tavek::art
