#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.hpp"

namespace tavek {

// Draws the 320 x 200 screen at the size of the view, in memory, the way the
// window shows it: each screen pixel is first enlarged by a whole factor with
// sharp edges and the result is then shrunk smoothly to the view. Every pixel
// so keeps an even size and only the one row or column at its edge blends with
// its neighbour, however the view's size divides by the screen's.
class ViewScaler {
 public:
  // Sets the view's size; the tables are built again only when it changes.
  void set_view(int w, int h);
  int width() const { return m_w; }
  int height() const { return m_h; }

  // Writes the view into `out`, `pitch_px` pixels from one row to the next.
  // `colours` are the palette's 256 entries as 32-bit pixels of the output's
  // format, whose channels must each be one byte.
  void draw(const Pixels& pixels, const std::array<std::uint32_t, 256>& colours, std::uint32_t* out,
            int pitch_px);

 private:
  // An output pixel along one axis: a mix of screen pixel `from` and the next
  // one, `weight` 256ths of the way to `to`.
  struct Tap {
    std::uint16_t from = 0, to = 0;
    std::uint16_t weight = 0;
  };
  static std::vector<Tap> taps(int screen_size, int view_size, int factor);

  int m_w = 0, m_h = 0;
  std::vector<Tap> m_across, m_down;
  std::vector<std::uint32_t> m_rows;  // each screen row at the view's width
};

}  // namespace tavek
