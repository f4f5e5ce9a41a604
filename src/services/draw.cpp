#include "services/draw.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tavek {

void draw_line(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // A level line is one run of a row, as Bresenham's would step it.
  if (y1 == y2) return fb.fill_span(y1, x1, x2, colour);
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
  fb.fill_rect(x1, y1, x2, y2, colour);
}

namespace {

// Eight pixels are looked at together as one 64-bit word. A mask word keeps
// the top bit of each byte for the pixels it is about and no other bits.
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kTopBits = 0x8080808080808080;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;

std::uint64_t load_word(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The mask of the bytes of `word` that are not zero. Adding 0x7F to the low
// seven bits carries into the top bit of every byte but a zero one, and no
// carry crosses into the next byte.
std::uint64_t nonzero_bytes(std::uint64_t word) {
  return (((word & kLowBits) + kLowBits) | word) & kTopBits;
}

// The first and the last pixel, in screen order, of a mask that is not zero.
int first_in(std::uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(mask) / 8;
  return std::countl_zero(mask) / 8;
}
int last_in(std::uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little) return 7 - std::countl_zero(mask) / 8;
  return 7 - std::countr_zero(mask) / 8;
}

// Where a fill may spread: pixels not of the border colour. When the fill
// colour is the border colour, as in every fill of the game, a filled pixel
// stops the spread by itself.
class SelfBorderedArea {
 public:
  SelfBorderedArea(Framebuffer& fb, std::uint8_t colour)
      : m_pixels(fb.memory().data()), m_colour(colour), m_border(kOnes * colour) {}

  bool open(int i) const { return m_pixels[i] != m_colour; }
  std::uint64_t open_mask(int i) const { return nonzero_bytes(load_word(m_pixels + i) ^ m_border); }
  void fill(int i, int count) { std::memset(m_pixels + i, m_colour, count); }

 private:
  std::uint8_t* m_pixels;
  std::uint8_t m_colour;
  std::uint64_t m_border;
};

// The same for a fill colour other than the border: filled pixels are
// marked, so that the fill does not go round in circles.
class MarkedArea {
 public:
  MarkedArea(Framebuffer& fb, std::uint8_t colour, std::uint8_t border)
      : m_pixels(fb.memory().data()),
        m_stamp(fb.fill_scratch().begin_marks()),
        m_marks(fb.fill_scratch().marks()),
        m_colour(colour),
        m_border(border),
        m_border_word(kOnes * border),
        m_stamp_word(kOnes * m_stamp) {}

  bool open(int i) const { return m_pixels[i] != m_border && m_marks[i] != m_stamp; }
  std::uint64_t open_mask(int i) const {
    return nonzero_bytes(load_word(m_pixels + i) ^ m_border_word) &
           nonzero_bytes(load_word(m_marks + i) ^ m_stamp_word);
  }
  void fill(int i, int count) {
    std::memset(m_pixels + i, m_colour, count);
    std::memset(m_marks + i, m_stamp, count);
  }

 private:
  std::uint8_t* m_pixels;
  std::uint8_t m_stamp;
  std::uint8_t* m_marks;
  std::uint8_t m_colour;
  std::uint8_t m_border;
  std::uint64_t m_border_word;
  std::uint64_t m_stamp_word;
};

// The first pixel from `i` up to `end` (excluded) that is open, or closed
// when `want_open` is false; `end` when there is none.
template <typename Area>
int scan_forward(const Area& area, int i, int end, bool want_open) {
  const std::uint64_t flip = want_open ? 0 : kTopBits;
  for (; i + 8 <= end; i += 8) {
    const std::uint64_t mask = area.open_mask(i) ^ flip;
    if (mask) return i + first_in(mask);
  }
  for (; i < end; ++i) {
    if (area.open(i) == want_open) return i;
  }
  return end;
}

// The last pixel before `i` and not before `begin` that is closed; `begin - 1`
// when there is none.
template <typename Area>
int scan_back_to_closed(const Area& area, int i, int begin) {
  for (; i - 8 >= begin; i -= 8) {
    const std::uint64_t mask = area.open_mask(i - 8) ^ kTopBits;
    if (mask) return i - 8 + last_in(mask);
  }
  for (--i; i >= begin; --i) {
    if (!area.open(i)) return i;
  }
  return begin - 1;
}

// Heckbert's scanline seed fill ("A Seed Fill Algorithm", Graphics Gems,
// 1990): each segment on the stack is a filled run whose neighbouring row is
// still to be looked at in one direction. A run found there is filled and
// passed on in the same direction; only where it reaches past the run it came
// from does it need a look back, so almost no row is scanned twice.
template <typename Area>
void fill_area(Framebuffer& fb, Area area, int x, int y) {
  std::vector<FillScratch::Segment>& stack = fb.fill_scratch().stack();
  stack.clear();
  auto push = [&stack](int row, int x1, int x2, int dy) {
    if (row < 0 || row >= kScreenHeight) return;
    stack.push_back({static_cast<std::int16_t>(row), static_cast<std::int16_t>(x1),
                     static_cast<std::int16_t>(x2), static_cast<std::int16_t>(dy)});
  };

  const int seed_row = y * kScreenWidth;
  const int left = scan_back_to_closed(area, seed_row + x, seed_row) + 1 - seed_row;
  const int right =
      scan_forward(area, seed_row + x + 1, seed_row + kScreenWidth, false) - 1 - seed_row;
  area.fill(seed_row + left, right - left + 1);
  push(y - 1, left, right, -1);
  push(y + 1, left, right, 1);

  while (!stack.empty()) {
    const FillScratch::Segment s = stack.back();
    stack.pop_back();
    const int row = s.y * kScreenWidth;
    const int row_end = row + kScreenWidth;
    const int parent_end = row + s.x2 + 1;
    int i = row + s.x1;
    if (area.open(i)) {
      // The run over the parent's left end may reach further left.
      const int start = scan_back_to_closed(area, i, row) + 1;
      const int end = scan_forward(area, i + 1, row_end, false);
      area.fill(start, end - start);
      push(s.y + s.dy, start - row, end - 1 - row, s.dy);
      if (start < i) push(s.y - s.dy, start - row, s.x1 - 1, -s.dy);
      if (end > parent_end) push(s.y - s.dy, s.x2 + 1, end - 1 - row, -s.dy);
      i = end + 1;
    }
    while ((i = scan_forward(area, i, parent_end, true)) < parent_end) {
      const int end = scan_forward(area, i + 1, row_end, false);
      area.fill(i, end - i);
      push(s.y + s.dy, i - row, end - 1 - row, s.dy);
      if (end > parent_end) push(s.y - s.dy, s.x2 + 1, end - 1 - row, -s.dy);
      i = end + 1;
    }
  }
  fb.touch();
}

}  // namespace

void flood_fill(Framebuffer& fb, int x, int y, std::uint8_t colour, std::uint8_t border) {
  if (!Framebuffer::on_screen(x, y) || fb.at(x, y) == border) return;
  if (colour == border) {
    fill_area(fb, SelfBorderedArea(fb, colour), x, y);
  } else {
    fill_area(fb, MarkedArea(fb, colour, border), x, y);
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
  sprite.pixels.resize(static_cast<std::size_t>(sprite.width) * sprite.height);
  std::uint8_t* target = sprite.pixels.data();
  for (int y = y1; y <= y2; ++y, target += sprite.width)
    std::memcpy(target, fb.pixels().data() + y * kScreenWidth + x1, sprite.width);
  return true;
}

bool put_sprite(Framebuffer& fb, int x, int y, const Sprite& sprite, PixelAction action) {
  if (sprite.width <= 0 || sprite.height <= 0) return false;
  if (!Framebuffer::on_screen(x, y) ||
      !Framebuffer::on_screen(x + sprite.width - 1, y + sprite.height - 1)) {
    return false;
  }
  // The sprite lies wholly on the screen, so each of its rows is one run of
  // a screen row.
  const std::uint8_t* source = sprite.pixels.data();
  std::uint8_t* target = fb.memory().data() + y * kScreenWidth + x;
  for (int row = 0; row < sprite.height; ++row, source += sprite.width, target += kScreenWidth) {
    switch (action) {
      case PixelAction::Copy:
        std::memcpy(target, source, sprite.width);
        break;
      case PixelAction::Xor:
        for (int col = 0; col < sprite.width; ++col) target[col] ^= source[col];
        break;
      case PixelAction::And:
        for (int col = 0; col < sprite.width; ++col) target[col] &= source[col];
        break;
    }
  }
  fb.touch();
  return true;
}

}  // namespace tavek
