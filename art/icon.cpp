#include "icon.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "paint.hpp"
#include "services/draw.hpp"

namespace tavek::art {
namespace {

// The night sky behind the gallows, deep blue at the top to nearly black.
const Ramp kSky = {104, 176, 176, 0};

void draw_frame(Framebuffer& fb) {
  vertical_ramp(fb, 1, 1, 62, 62, kSky);
  draw_box(fb, 0, 0, 63, 63, 8);
  draw_box(fb, 1, 1, 62, 62, 1);
  for (const auto& [x, y] : {std::pair{48, 14}, {56, 24}, {25, 27}, {51, 36}, {7, 13}, {29, 17}}) {
    star(fb, x, y, 1, 15, 7);
  }
  star(fb, 53, 6, 2, 15, 7);
}

}  // namespace

void draw_icon(Framebuffer& fb) {
  draw_frame(fb);
  // The ground and the gallows: post, beam and brace in the round's brown.
  fill_box(fb, 6, 44, 57, 46, 6);
  thick_line(fb, 14, 8, 14, 44, 3, 6);
  thick_line(fb, 14, 8, 40, 8, 3, 6);
  thick_line(fb, 14, 18, 23, 8, 2, 6);
  // The rope and the figure hanging from it.
  draw_line(fb, 38, 9, 38, 16, 7);
  fill_ellipse(fb, 38, 20, 4, 4, 15);
  draw_line(fb, 38, 24, 38, 34, 15);
  draw_line(fb, 38, 27, 33, 31, 15);
  draw_line(fb, 38, 27, 43, 31, 15);
  draw_line(fb, 38, 34, 34, 41, 15);
  draw_line(fb, 38, 34, 42, 41, 15);
  // The hero's name as a round shows it half guessed.
  font_text_centred(fb, "T-V-K", 32, 51, 14);
}

RgbImage icon_image(int size) {
  Framebuffer fb;
  draw_icon(fb);
  const RgbImage screen = screen_image(fb, 1);
  RgbImage icon{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
  // In units of 1/size of a drawing pixel, icon pixel x covers
  // [x * kIconSide, (x + 1) * kIconSide) and drawing pixel s covers
  // [s * size, (s + 1) * size); each weighs what the two share.
  const auto share = [size](int x, int s) {
    return std::max(
        0, std::min((x + 1) * kIconSide, (s + 1) * size) - std::max(x * kIconSide, s * size));
  };
  const int whole = kIconSide * kIconSide;
  for (int y = 0; y < size; ++y) {
    const int sy0 = y * kIconSide / size, sy1 = ((y + 1) * kIconSide + size - 1) / size;
    for (int x = 0; x < size; ++x) {
      const int sx0 = x * kIconSide / size, sx1 = ((x + 1) * kIconSide + size - 1) / size;
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int sy = sy0; sy < sy1; ++sy) {
          for (int sx = sx0; sx < sx1; ++sx) {
            sum += share(x, sx) * share(y, sy) * screen.rgb[(sy * screen.width + sx) * 3 + c];
          }
        }
        icon.rgb[(y * size + x) * 3 + c] = static_cast<std::uint8_t>((sum + whole / 2) / whole);
      }
    }
  }
  return icon;
}

std::string icon_svg() {
  const RgbImage drawing = icon_image(kIconSide);
  const auto colour_at = [&drawing](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * kIconSide + x) * 3;
    return (drawing.rgb[at] << 16) | (drawing.rgb[at + 1] << 8) | drawing.rgb[at + 2];
  };
  // Each colour's path: a rectangle for every run of it along a row.
  std::map<int, std::string> paths;
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide;) {
      const int colour = colour_at(x, y);
      int end = x + 1;
      while (end < kIconSide && colour_at(end, y) == colour) ++end;
      paths[colour] += "M" + std::to_string(x) + " " + std::to_string(y) + "h" +
                       std::to_string(end - x) + "v1h-" + std::to_string(end - x) + "z";
      x = end;
    }
  }
  const std::string side = std::to_string(kIconSide);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
      "\" shape-rendering=\"crispEdges\">\n"
      "<title>tavek</title>\n";
  for (const auto& [colour, path] : paths) {
    char fill[8];
    std::snprintf(fill, sizeof fill, "#%06x", colour);
    svg += "<path fill=\"" + std::string(fill) + "\" d=\"" + path + "\"/>\n";
  }
  return svg + "</svg>\n";
}

RgbImage maskable_icon_image() {
  constexpr int kBlock = 4;
  constexpr int kSide = kMaskableIconSide;
  constexpr int kMargin = (kSide - kIconSide * kBlock) / 2;
  static_assert(kMargin > 0);
  const RgbImage drawing = icon_image(kIconSide);
  Framebuffer sky_fb;
  vertical_ramp(sky_fb, 0, 0, kIconSide - 1, kIconSide - 1, kSky);
  const RgbImage sky = screen_image(sky_fb, 1);
  RgbImage icon{kSide, kSide,
                std::vector<std::uint8_t>(static_cast<std::size_t>(kSide) * kSide * 3)};
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The drawing inside its frame; around it the frame's sky, from the
      // top of the square to its foot.
      const int dx = (x - kMargin) / kBlock, dy = (y - kMargin) / kBlock;
      const bool inside = x >= kMargin && y >= kMargin && dx >= 2 && dy >= 2 &&
                          dx < kIconSide - 2 && dy < kIconSide - 2;
      const std::uint8_t* from =
          inside ? &drawing.rgb[(static_cast<std::size_t>(dy) * kIconSide + dx) * 3]
                 : &sky.rgb[(static_cast<std::size_t>(y * kIconSide / kSide) * sky.width +
                             x * kIconSide / kSide) *
                            3];
      std::copy(from, from + 3, &icon.rgb[(static_cast<std::size_t>(y) * kSide + x) * 3]);
    }
  }
  return icon;
}

}  // namespace tavek::art
