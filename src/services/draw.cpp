#include "services/draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tavek {

void draw_line(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // Bresenham's line, both end points included.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    fb.plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

void draw_box(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  draw_line(fb, x1, y1, x2, y1, colour);
  draw_line(fb, x2, y1, x2, y2, colour);
  draw_line(fb, x2, y2, x1, y2, colour);
  draw_line(fb, x1, y2, x1, y1, colour);
}

void fill_box(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) fb.plot(x, y, colour);
  }
}

void flood_fill(Framebuffer& fb, int x, int y, std::uint8_t colour, std::uint8_t border) {
  if (!Framebuffer::on_screen(x, y) || fb.at(x, y) == border) return;

  // Where the fill colour is the border colour, as in every fill of the
  // game, a filled pixel stops the spread by itself. Otherwise `done` keeps
  // the fill from going round in circles.
  const bool self_bordered = colour == border;
  std::vector<std::uint8_t> done(self_bordered ? 0 : kScreenBytes, 0);
  auto open = [&](int px, int py) {
    return fb.at(px, py) != border && (self_bordered || !done[py * kScreenWidth + px]);
  };

  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack{{x, y}};
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    if (!open(seed.x, seed.y)) continue;

    int left = seed.x;
    while (left > 0 && open(left - 1, seed.y)) --left;
    int right = seed.x;
    while (right < kScreenWidth - 1 && open(right + 1, seed.y)) ++right;
    for (int px = left; px <= right; ++px) {
      fb.plot(px, seed.y, colour);
      if (!self_bordered) done[seed.y * kScreenWidth + px] = 1;
    }

    // One seed for each run of open pixels above and below the span.
    for (int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool is_open = open(px, ny);
        if (is_open && !in_run) stack.push_back({px, ny});
        in_run = is_open;
      }
    }
  }
}

std::optional<EllipseRadii> circle_radii(double radius, double aspect) {
  if (radius < 0) return std::nullopt;
  const int r = static_cast<int>(std::lround(radius));
  if (aspect > 1.0) return EllipseRadii{static_cast<int>(std::lround(r / aspect)), r};
  return EllipseRadii{r, static_cast<int>(std::lround(r * aspect))};
}

namespace {

void plot_four(Framebuffer& fb, int cx, int cy, int x, int y, std::uint8_t colour) {
  fb.plot(cx + x, cy + y, colour);
  fb.plot(cx - x, cy + y, colour);
  fb.plot(cx + x, cy - y, colour);
  fb.plot(cx - x, cy - y, colour);
}

// The midpoint ellipse: the first region steps in x while the curve is
// flatter than 45 degrees, the second steps in y. Decision values are kept
// times four so that they stay whole numbers.
void draw_ellipse(Framebuffer& fb, int cx, int cy, int rx, int ry, std::uint8_t colour) {
  const long long a2 = static_cast<long long>(rx) * rx;
  const long long b2 = static_cast<long long>(ry) * ry;
  long long x = 0;
  long long y = ry;
  long long d = 4 * b2 - 4 * a2 * ry + a2;
  while (b2 * x <= a2 * y) {
    plot_four(fb, cx, cy, static_cast<int>(x), static_cast<int>(y), colour);
    if (d >= 0) {
      --y;
      d -= 8 * a2 * y;
    }
    ++x;
    d += 4 * b2 * (2 * x + 1);
  }
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    plot_four(fb, cx, cy, static_cast<int>(x), static_cast<int>(y), colour);
    if (d <= 0) {
      ++x;
      d += 8 * b2 * x;
    }
    --y;
    d += 4 * a2 * (1 - 2 * y);
  }
}

}  // namespace

bool draw_circle(Framebuffer& fb, int cx, int cy, double radius, std::uint8_t colour,
                 double aspect) {
  const std::optional<EllipseRadii> radii = circle_radii(radius, aspect);
  if (!radii) return false;
  if (radii->rx == 0 || radii->ry == 0) {
    draw_line(fb, cx - radii->rx, cy - radii->ry, cx + radii->rx, cy + radii->ry, colour);
  } else {
    draw_ellipse(fb, cx, cy, radii->rx, radii->ry, colour);
  }
  return true;
}

bool grab_sprite(const Framebuffer& fb, int x1, int y1, int x2, int y2, Sprite& sprite) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!Framebuffer::on_screen(x1, y1) || !Framebuffer::on_screen(x2, y2)) return false;
  sprite.width = x2 - x1 + 1;
  sprite.height = y2 - y1 + 1;
  sprite.pixels.clear();
  sprite.pixels.reserve(static_cast<std::size_t>(sprite.width) * sprite.height);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) sprite.pixels.push_back(fb.at(x, y));
  }
  return true;
}

bool put_sprite(Framebuffer& fb, int x, int y, const Sprite& sprite, PixelAction action) {
  if (sprite.width <= 0 || sprite.height <= 0) return false;
  if (!Framebuffer::on_screen(x, y) ||
      !Framebuffer::on_screen(x + sprite.width - 1, y + sprite.height - 1)) {
    return false;
  }
  std::size_t i = 0;
  for (int row = 0; row < sprite.height; ++row) {
    for (int col = 0; col < sprite.width; ++col)
      fb.plot(x + col, y + row, sprite.pixels[i++], action);
  }
  return true;
}

}  // namespace tavek
