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

// Sets a run of bytes. Short runs, the many small corners of a drawing, are
// cheaper set one by one than through a call.
void set_run(std::uint8_t* bytes, std::uint8_t value, int count) {
  if (count <= 8) {
    for (int i = 0; i < count; ++i) bytes[i] = value;
  } else {
    std::memset(bytes, value, count);
  }
}

// Where a fill may spread: the pixels not of the border colour.
class OpenPixels {
 public:
  OpenPixels(Framebuffer& fb, std::uint8_t border)
      : m_pixels(fb.memory().data()), m_border(border), m_border_word(kOnes * border) {}

  bool open(int i) const { return m_pixels[i] != m_border; }
  std::uint64_t open_mask(int i) const {
    return nonzero_bytes(load_word(m_pixels + i) ^ m_border_word);
  }
  // Filled pixels take the border colour, so that they stop the spread.
  void close(int i, int count) { set_run(m_pixels + i, m_border, count); }

  // The first pixel from `i` up to `end` (excluded) that is open, or closed
  // when `want_open` is false; `end` when there is none.
  int scan_forward(int i, int end, bool want_open) const {
    // Most runs in a drawing's tight corners end at once.
    if (i >= end || open(i) == want_open) return i;
    const std::uint64_t flip = want_open ? 0 : kTopBits;
    for (++i; i + 8 <= end; i += 8) {
      const std::uint64_t mask = open_mask(i) ^ flip;
      if (mask) return i + first_in(mask);
    }
    for (; i < end; ++i) {
      if (open(i) == want_open) return i;
    }
    return end;
  }

  // The last closed pixel before `i` and not before `begin`; `begin - 1`
  // when there is none.
  int scan_back_to_closed(int i, int begin) const {
    if (i == begin || !open(i - 1)) return i - 1;
    for (--i; i - 8 >= begin; i -= 8) {
      const std::uint64_t mask = open_mask(i - 8) ^ kTopBits;
      if (mask) return i - 8 + last_in(mask);
    }
    for (--i; i >= begin; --i) {
      if (!open(i)) return i;
    }
    return begin - 1;
  }

 private:
  std::uint8_t* m_pixels;
  std::uint8_t m_border;
  std::uint64_t m_border_word;
};

// Fills the area around (x, y) with the border colour, the way every fill of
// the game works: a filled pixel stops the spread by itself.
//
// Heckbert's scanline seed fill ("A Seed Fill Algorithm", Graphics Gems,
// 1990): each segment is a filled run whose neighbouring row is still to be
// looked at in one direction. A run found there is filled and passed on in
// the same direction; only where it reaches past the run it came from does it
// need a look back, so almost no row is scanned twice. The last run found
// goes on at once without the stack, which keeps a narrow passage off it.
//
// With `record` each filled run is also kept in `scratch.runs()`.
void fill_with_border(Framebuffer& fb, int x, int y, std::uint8_t border, bool record) {
  using Segment = FillScratch::Segment;
  OpenPixels area(fb, border);
  FillScratch& scratch = fb.fill_scratch();
  std::vector<Segment>& stack = scratch.stack();
  std::vector<Segment>& runs = scratch.runs();
  stack.clear();
  runs.clear();
  auto segment = [](int row, int x1, int x2, int dy) {
    return Segment{static_cast<std::int16_t>(row), static_cast<std::int16_t>(x1),
                   static_cast<std::int16_t>(x2), static_cast<std::int16_t>(dy)};
  };
  auto push = [&](int row, int x1, int x2, int dy) {
    if (row >= 0 && row < kScreenHeight) stack.push_back(segment(row, x1, x2, dy));
  };

  // The run through the seed, then a look at both its neighbouring rows.
  const int seed_row = y * kScreenWidth;
  const int left = area.scan_back_to_closed(seed_row + x, seed_row) + 1 - seed_row;
  const int right =
      area.scan_forward(seed_row + x + 1, seed_row + kScreenWidth, false) - 1 - seed_row;
  area.close(seed_row + left, right - left + 1);
  if (record) runs.push_back(segment(y, left, right, 0));
  push(y - 1, left, right, -1);

  // The segment being looked at: row `cy`, below or above (dy) a filled run
  // from x1 to x2.
  int cy = y + 1, x1 = left, x2 = right, dy = 1;
  bool have_segment = cy < kScreenHeight;
  for (;;) {
    if (!have_segment) {
      if (stack.empty()) break;
      const Segment s = stack.back();
      stack.pop_back();
      cy = s.y, x1 = s.x1, x2 = s.x2, dy = s.dy;
    }
    const int row = cy * kScreenWidth;
    const int row_end = row + kScreenWidth;
    const int parent_end = row + x2 + 1;
    const int ahead = cy + dy;
    const bool ahead_on_screen = ahead >= 0 && ahead < kScreenHeight;

    int start = row + x1;
    if (area.open(start)) {
      // The run over the parent's left end may reach further left.
      const int from = start;
      start = area.scan_back_to_closed(from, row) + 1;
      if (start < from) push(cy - dy, start - row, x1 - 1, -dy);
    } else {
      start = area.scan_forward(start + 1, parent_end, true);
    }
    have_segment = false;
    int next_x1 = 0, next_x2 = 0;
    while (start < parent_end) {
      const int end = area.scan_forward(start + 1, row_end, false);
      area.close(start, end - start);
      if (record) runs.push_back(segment(cy, start - row, end - 1 - row, 0));
      if (end > parent_end) push(cy - dy, x2 + 1, end - 1 - row, -dy);
      if (ahead_on_screen) {
        if (have_segment) stack.push_back(segment(ahead, next_x1, next_x2, dy));
        next_x1 = start - row;
        next_x2 = end - 1 - row;
        have_segment = true;
      }
      start = area.scan_forward(end + 1, parent_end, true);
    }
    cy = ahead, x1 = next_x1, x2 = next_x2;
  }
}

}  // namespace

void flood_fill(Framebuffer& fb, int x, int y, std::uint8_t colour, std::uint8_t border) {
  if (!Framebuffer::on_screen(x, y) || fb.at(x, y) == border) return;
  // A fill in another colour first fills its area with the border colour,
  // which needs no record of where it has been, then paints the runs it
  // filled in the fill colour.
  fill_with_border(fb, x, y, border, colour != border);
  if (colour != border) {
    for (const FillScratch::Segment& run : fb.fill_scratch().runs())
      set_run(fb.memory().data() + run.y * kScreenWidth + run.x1, colour, run.x2 - run.x1 + 1);
  }
  fb.touch();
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
