/*
 * Turns shapes, colour ramps, noise and font text into single pixels, lines and boxes on the
 * framebuffer. Ramps pick each pixel's colour by position and a fixed threshold table, and curved
 * or slanted shapes are filled row by row. The randomness is computed from seeds alone: the noise
 * hashes its coordinates, while a Scatter steps its own state, so the order of calls on it decides
 * what is drawn.
 */
#include "paint.hpp"

#include <algorithm>
#include <cmath>

#include "services/draw.hpp"
#include "services/font.hpp"

namespace tavek::art {
namespace {

// The ordered-dither thresholds of a 4 x 4 Bayer matrix, in sixteenths.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Fills the pixels whose centres, at x + 0.5, lie from x_from to x_to, both ends included.
void fill_span(Framebuffer& fb, int y, double x_from, double x_to, std::uint8_t colour) {
  const int a = static_cast<int>(std::ceil(x_from - 0.5));
  const int b = static_cast<int>(std::floor(x_to - 0.5));
  for (int x = a; x <= b; ++x) fb.plot(x, y, colour);
}

// Hashes a grid point to a fixed value from 0 to 1; the unsigned arithmetic wraps by design.
double lattice(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 374761393u) ^
                    (static_cast<std::uint32_t>(y) * 668265263u);
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Blends the four surrounding grid values with the curve 3t² - 2t³, which is flat at both ends, so
// cells meet without creases. Floor, unlike a plain cast, keeps fx and fy within 0 to 1 for
// negative coordinates too.
double smooth_noise(double x, double y, std::uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = lattice(ix, iy, seed) * (1 - sx) + lattice(ix + 1, iy, seed) * sx;
  const double bottom = lattice(ix, iy + 1, seed) * (1 - sx) + lattice(ix + 1, iy + 1, seed) * sx;
  return top * (1 - sy) + bottom * sy;
}

}  // namespace

// Each layer has half the weight and cell size of the last, and its own seed. Four layers weigh 1
// + 0.5 + 0.25 + 0.125 = 1.875, and dividing by that keeps the result within 0 to 1. At least one
// layer is needed, or this divides zero by zero.
double cloud_noise(double x, double y, double scale, int layers, std::uint32_t seed) {
  double sum = 0, weight = 1, total = 0;
  for (int i = 0; i < layers; ++i) {
    sum += weight * smooth_noise(x / scale, y / scale, seed + 977u * i);
    total += weight;
    weight *= 0.5;
    scale *= 0.5;
  }
  return sum / total;
}

// Since unit() stays below 1, hi is reachable but never exceeded: for 0 to 3, a unit of 0.75 gives
// 3.
int Scatter::between(int lo, int hi) { return lo + static_cast<int>(unit() * (hi - lo + 1)); }

// An xorshift step. A state of zero would stay zero for good, which is why the constructor
// replaces a zero seed with 1.
double Scatter::unit() {
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  return (m_state % 1000003u) / 1000003.0;
}

// With four entries and t 0.5, position is 1.5, so low is 1 and fraction 0.5; eight of the sixteen
// thresholds lie below that, and those pixels take entry 2. The ramp must not be empty.
std::uint8_t ramp_colour(const Ramp& ramp, double t, int x, int y) {
  const int last = static_cast<int>(ramp.size()) - 1;
  const double position = std::clamp(t, 0.0, 1.0) * last;
  const int low = std::min(static_cast<int>(position), last);
  const double fraction = position - low;
  const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
  return ramp[fraction > threshold && low < last ? low + 1 : low];
}

void vertical_ramp(Framebuffer& fb, int x1, int y1, int x2, int y2, const Ramp& ramp) {
  // At least 1, so that a box one row high doesn't divide by zero.
  const double span = std::max(1, y2 - y1);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) fb.plot(x, y, ramp_colour(ramp, (y - y1) / span, x, y));
  }
}

void fill_polygon(Framebuffer& fb, const std::vector<std::pair<double, double>>& corners,
                  std::uint8_t colour) {
  if (corners.size() < 3) return;
  double top = corners[0].second, bottom = top;
  for (const auto& c : corners) {
    top = std::min(top, c.second);
    bottom = std::max(bottom, c.second);
  }
  std::vector<double> crossings;
  for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
    const double yc = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const auto [xa, ya] = corners[i];
      const auto [xb, yb] = corners[(i + 1) % corners.size()];
      // Skips edges that don't pass the row's centre, including horizontal ones, which would
      // divide by zero below. Counting a corner on one side only keeps the crossings even in
      // number.
      if ((ya <= yc) == (yb <= yc)) continue;
      crossings.push_back(xa + (yc - ya) * (xb - xa) / (yb - ya));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // The added half makes both side columns count: corners at x 90 and 200 fill 90 to 200. Rows
      // get no such shift, so a flat bottom at y 165 ends at row 164.
      fill_span(fb, y, crossings[i] + 0.5, crossings[i + 1] + 0.5, colour);
    }
  }
}

void fill_polygon(Framebuffer& fb, std::initializer_list<std::pair<int, int>> corners,
                  std::uint8_t colour) {
  std::vector<std::pair<double, double>> points;
  for (const auto& [x, y] : corners) points.emplace_back(x, y);
  fill_polygon(fb, points, colour);
}

void fill_ellipse(Framebuffer& fb, int cx, int cy, int rx, int ry, std::uint8_t colour) {
  for (int dy = -ry; dy <= ry; ++dy) {
    const double k = ry == 0 ? 0.0 : static_cast<double>(dy) / (ry + 0.5);
    // The extra half pixel on each axis keeps the end rows from shrinking to a point: with rx 3
    // and ry 2, the half-widths from top to bottom are 2, 3, 3, 3, 2.
    const int half =
        static_cast<int>(std::lround((rx + 0.5) * std::sqrt(std::max(0.0, 1 - k * k)) - 0.5));
    for (int dx = -half; dx <= half; ++dx) fb.plot(cx + dx, cy + dy, colour);
  }
}

void thick_line(Framebuffer& fb, int x1, int y1, int x2, int y2, int width, std::uint8_t colour) {
  // Division truncates towards zero, so width 3 covers offsets -1 to 1, and width 2 covers 0 to 1,
  // its extra pixel lying right and below.
  const int from = -(width - 1) / 2;
  for (int dy = from; dy < from + width; ++dy) {
    for (int dx = from; dx < from + width; ++dx) {
      draw_line(fb, x1 + dx, y1 + dy, x2 + dx, y2 + dy, colour);
    }
  }
}

void star(Framebuffer& fb, int x, int y, int size, std::uint8_t colour, std::uint8_t glow) {
  for (int d = 1; d < size; ++d) {
    // Only the arm tips take the glow, so at size 2, where the arms are one pixel long, they are
    // all glow.
    const std::uint8_t c = d == size - 1 ? glow : colour;
    fb.plot(x - d, y, c);
    fb.plot(x + d, y, c);
    fb.plot(x, y - d, c);
    fb.plot(x, y + d, c);
  }
  fb.plot(x, y, colour);
}

void sprinkle_stars(Framebuffer& fb, Scatter& scatter, int count, int x1, int y1, int x2, int y2,
                    std::initializer_list<std::uint8_t> colours, std::uint8_t sky) {
  const std::vector<std::uint8_t> choice(colours);
  for (int i = 0; i < count; ++i) {
    const int x = scatter.between(x1, x2);
    const int y = scatter.between(y1, y2);
    // All three numbers are drawn before the sky test, so a rejected star doesn't shift the later
    // ones. It isn't retried either, which makes count an upper limit. At least one colour is
    // needed.
    const std::uint8_t c = choice[scatter.between(0, static_cast<int>(choice.size()) - 1)];
    if (fb.at(x, y) == sky) fb.plot(x, y, c);
  }
}

void font_text(Framebuffer& fb, std::string_view text, int x, int y, std::uint8_t colour,
               int scale) {
  // Unsigned, so that character codes above 127 can't become negative indices.
  for (unsigned char ch : text) {
    const Glyph& glyph = kFont[ch];
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        if (!(glyph[row] & (0x80 >> bit))) continue;
        fill_box(fb, x + bit * scale, y + row * scale, x + bit * scale + scale - 1,
                 y + row * scale + scale - 1, colour);
      }
    }
    x += 8 * scale;
  }
}

void font_text_centred(Framebuffer& fb, std::string_view text, int centre_x, int y,
                       std::uint8_t colour, int scale) {
  const int width = static_cast<int>(text.size()) * 8 * scale;
  font_text(fb, text, centre_x - width / 2, y, colour, scale);
}

}  // namespace tavek::art
