#pragma once
#include <cstdint>

#include "platform/platform.hpp"

namespace tavek {

// How a pixel is combined with what the screen holds.
enum class PixelAction { Copy, Xor, And };

// The 320 x 200 screen memory. Every drawn pixel passes through plot(), which
// clips to the screen and applies the action.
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

  // Direct access to screen memory, for picture loading and text scrolling.
  // Callers that write through it call touch() afterwards.
  Pixels& memory() { return m_pixels; }
  const Pixels& pixels() const { return m_pixels; }
  void touch() { ++m_version; }
  std::uint64_t version() const { return m_version; }

 private:
  Pixels m_pixels;
  std::uint64_t m_version = 0;
};

}  // namespace tavek
