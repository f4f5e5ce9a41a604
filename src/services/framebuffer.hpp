#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "screen/screen.hpp"

namespace tavek {

// How a pixel is combined with what the screen holds.
enum class PixelAction { Copy, Xor, And };

// The room a flood fill works in, kept from one fill to the next so that a
// fill allocates nothing once its lists have grown to what the screen's
// shapes need. Its contents mean something only during one fill, so copying
// a framebuffer copies none of it: a copy starts with empty room, and a
// framebuffer assigned to keeps the room it had.
class FillScratch {
 public:
  // A run of row `y` from x1 to x2; on the stack, a filled run of row
  // `y - dy` whose neighbouring row `y` is still to be looked at.
  struct Segment {
    std::int16_t y, x1, x2, dy;
  };

  FillScratch() = default;
  ~FillScratch() = default;
  FillScratch(const FillScratch&) {}
  FillScratch& operator=(const FillScratch&) { return *this; }
  FillScratch(FillScratch&&) noexcept {}
  FillScratch& operator=(FillScratch&&) noexcept { return *this; }

  std::vector<Segment>& stack() { return m_stack; }
  std::vector<Segment>& runs() { return m_runs; }

 private:
  std::vector<Segment> m_stack;
  std::vector<Segment> m_runs;
};

// The 320 x 200 screen memory. A single pixel passes through plot(), which
// clips to the screen and applies the action; runs of pixels in one colour go
// through fill_span() and fill_rect(), which clip once for the whole run.
class Framebuffer {
 public:
  Framebuffer() { m_pixels.fill(0); }

  static constexpr bool on_screen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  }

  void plot(int x, int y, std::uint8_t colour, PixelAction action = PixelAction::Copy) {
    if (!on_screen(x, y)) return;
    std::uint8_t& pixel = m_pixels[y * kScreenWidth + x];
    switch (action) {
      case PixelAction::Copy:
        pixel = colour;
        break;
      case PixelAction::Xor:
        pixel ^= colour;
        break;
      case PixelAction::And:
        pixel &= colour;
        break;
    }
    ++m_version;
  }

  // The colour at (x, y); 0 off the screen.
  std::uint8_t at(int x, int y) const {
    return on_screen(x, y) ? m_pixels[y * kScreenWidth + x] : 0;
  }

  void fill(std::uint8_t colour) {
    m_pixels.fill(colour);
    ++m_version;
  }

  // Sets pixels x1 to x2 of row y, either end first, clipped to the screen.
  void fill_span(int y, int x1, int x2, std::uint8_t colour) { fill_rect(x1, y, x2, y, colour); }

  // Sets the rectangle with these opposite corners, edges included, clipped
  // to the screen. The screen changes once, however many rows it covers.
  void fill_rect(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    y2 = std::min(y2, kScreenHeight - 1);
    if (x1 > x2 || y1 > y2) return;
    std::uint8_t* first = m_pixels.data() + y1 * kScreenWidth;
    const int width = x2 - x1 + 1;
    if (width == kScreenWidth) {
      // Whole rows follow one another in memory.
      std::memset(first, colour, static_cast<std::size_t>(width) * (y2 - y1 + 1));
    } else {
      for (std::uint8_t* row = first; row <= m_pixels.data() + y2 * kScreenWidth;
           row += kScreenWidth)
        std::memset(row + x1, colour, width);
    }
    ++m_version;
  }

  // Direct access to screen memory, for picture loading and text scrolling.
  // Callers that write through it call touch() afterwards.
  Pixels& memory() { return m_pixels; }
  const Pixels& pixels() const { return m_pixels; }
  void touch() { ++m_version; }
  std::uint64_t version() const { return m_version; }

  FillScratch& fill_scratch() { return m_fill_scratch; }

 private:
  Pixels m_pixels;
  std::uint64_t m_version = 0;
  FillScratch m_fill_scratch;
};

}  // namespace tavek
