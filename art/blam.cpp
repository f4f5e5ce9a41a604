/*
 * Paints a comic-book explosion from back to front: rays over the whole screen, bursts of
 * shrinking size, shards, then the word. Each step plots over the ones before, so the order of
 * calls in draw_blam decides what stays visible. Rays and bursts share one centre, passed in by
 * draw_blam.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "letters.hpp"
#include "paint.hpp"
#include "pictures.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// Rays of two colours fanning out from the point of impact.
void draw_rays(Framebuffer& fb, int cx, int cy) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double angle = std::atan2((y - cy) * 1.2, x - cx);
      // The full turn is cut into 32 rays. An angle of exactly pi gives 32, even like ray 0, so no
      // stray colour shows where the turn closes.
      const int ray =
          static_cast<int>(std::floor((angle + std::numbers::pi) * 16 / std::numbers::pi));
      const bool dot = (x % 6 < 2) && (y % 6 < 2);
      fb.plot(x, y, ray % 2 ? (dot ? 41 : 42) : (dot ? 90 : 66));
    }
  }
}

// Shards flung out of the burst.
void draw_shards(Framebuffer& fb) {
  const int shards[][6] = {{20, 20, 34, 28, 24, 36},    {290, 14, 306, 30, 292, 26},
                           {12, 170, 30, 160, 26, 180}, {296, 168, 312, 186, 290, 184},
                           {150, 4, 162, 12, 154, 16},  {160, 186, 174, 194, 162, 196},
                           {60, 6, 70, 16, 56, 14},     {250, 186, 262, 178, 258, 192}};
  for (const auto& s : shards) {
    // The shadow, one pixel down and right, goes first so that the shard covers all but its rim.
    fill_polygon(fb, {{s[0] + 1, s[1] + 1}, {s[2] + 1, s[3] + 1}, {s[4] + 1, s[5] + 1}}, 0);
    fill_polygon(fb, {{s[0], s[1]}, {s[2], s[3]}, {s[4], s[5]}}, 6);
    draw_line(fb, s[0], s[1], s[2], s[3], 44);
  }
}

// A jagged burst: points alternating between an outer and an inner radius.
void draw_burst(Framebuffer& fb, int cx, int cy, double outer, double inner, int points,
                std::uint8_t colour, std::uint32_t seed) {
  Scatter scatter(seed);
  std::vector<std::pair<double, double>> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Corners lie half a point apart: 14 points give 28 corners, pi / 14 between neighbours.
    const double angle = i * std::numbers::pi / points;
    const double r = (i % 2 ? inner : outer) * (0.85 + 0.3 * scatter.unit());
    corners.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle) * 0.8);
  }
  fill_polygon(fb, corners, colour);
}

}  // namespace

void draw_blam(Framebuffer& fb) {
  draw_rays(fb, 160, 100);
  // The bursts all take seed 3 and 14 points, so their corners jitter alike and each smaller one
  // follows the outline of the one before, leaving a band of it visible.
  draw_burst(fb, 160, 100, 170, 110, 14, 0, 3);
  draw_burst(fb, 160, 100, 160, 100, 14, 40, 3);
  draw_burst(fb, 160, 100, 140, 86, 14, 44, 3);
  draw_burst(fb, 160, 100, 110, 70, 14, 92, 3);
  draw_burst(fb, 160, 100, 90, 58, 14, 15, 3);
  draw_shards(fb);
  const LetterStyle style{44, 66, 8, 9};
  // Four letters of 44 + 8 and a narrow mark of 22 + 8, less the last gap, make 230, so left is
  // 45.
  const int left = 160 - word_width("BLAM!", style) / 2;
  draw_solid_word(fb, "BLAM!", left, 64, style, 5, {112, 0, 40, 12});
}

}  // namespace tavek::art
