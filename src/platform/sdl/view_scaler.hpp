#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc.hpp"
#include "platform/sdl/view_rect.hpp"
#include "screen/screen.hpp"

namespace tavek {

// A part of the 320 x 200 screen: columns left to right - 1, rows top to
// bottom - 1.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

inline constexpr ScreenRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

// The smallest rectangle that holds every pixel that differs between the two
// screens; empty when none does.
ScreenRect changed_rect(const Pixels& before, const Pixels& after);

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
  // format, whose channels must each be one byte. Only the part of the view
  // that shows `changed` is written, and returned; the rest of `out` must
  // still hold the last view drawn with the same colours. After a new size,
  // the whole view is drawn.
  ViewRect draw(const Pixels& pixels, const std::array<std::uint32_t, 256>& colours,
                std::uint32_t* out, int pitch_px, ScreenRect changed = kWholeScreen);

 private:
  // An output pixel along one axis: a mix of screen pixel `from` and the next
  // one, `weight` 256ths of the way to `to`.
  struct Tap {
    std::uint16_t from = 0, to = 0;
    std::uint16_t weight = 0;
  };
  static std::vector<Tap> taps(int screen_size, int view_size, int factor);
  // The output pixels along one axis that show any of screen pixels
  // `first` to `end` - 1, as [begin, end).
  static std::pair<int, int> showing(const std::vector<Tap>& taps, int first, int end);

  int m_w = 0, m_h = 0;
  std::vector<Tap> m_across, m_down;
  std::vector<std::uint32_t> m_rows;  // each screen row at the view's width
  bool m_rows_drawn = false;          // whether m_rows holds the last screen
};

}  // namespace tavek
