/*
 * Integer arithmetic, with no state between calls, that fits the screen's shape into a drawable,
 * picks the whole enlargement for that view and chooses an opening window size.
 */
#include "platform/sdl/view_rect.hpp"

#include <algorithm>

#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {
namespace {

// The screen's shape as width : height.
void shape(PixelAspect aspect, int& across, int& down) {
  across = aspect == PixelAspect::Crt ? 4 : 16;
  down = aspect == PixelAspect::Crt ? 3 : 10;
}

constexpr int kLargestPrescale = 8;

}  // namespace

ViewRect view_rect(int drawable_w, int drawable_h, PixelAspect aspect) {
  int across = 0, down = 0;
  shape(aspect, across, down);
  ViewRect view;
  if (drawable_w <= 0 || drawable_h <= 0) return view;
  // Cross-multiplying compares the two shapes without fractions. A 1920 x 1080 drawable with CRT
  // pixels gives 5760 against 4320, so the height limits the view: 1440 x 1080 at x = 240.
  if (static_cast<long>(drawable_w) * down >= static_cast<long>(drawable_h) * across) {
    view.h = drawable_h;
    view.w = static_cast<int>((static_cast<long>(drawable_h) * across + down / 2) / down);
  } else {
    view.w = drawable_w;
    view.h = static_cast<int>((static_cast<long>(drawable_w) * down + across / 2) / across);
  }
  view.w = std::clamp(view.w, 1, drawable_w);
  view.h = std::clamp(view.h, 1, drawable_h);
  view.x = (drawable_w - view.w) / 2;
  view.y = (drawable_h - view.h) / 2;
  return view;
}

int prescale_factor(const ViewRect& view) {
  // Rounds up, so a 1440 x 1080 view needs 5 across and 6 down, and the larger covers both.
  const int across = (view.w + kScreenWidth - 1) / kScreenWidth;
  const int down = (view.h + kScreenHeight - 1) / kScreenHeight;
  return std::clamp(std::max(across, down), 1, kLargestPrescale);
}

void start_window_size(int bounds_w, int bounds_h, PixelAspect aspect, int& w, int& h, int scale) {
  int across = 0, down = 0;
  shape(aspect, across, down);
  const int preferred_w = scale > 0 ? kScreenWidth * scale : 960;
  const int fit_w = std::min(bounds_w, bounds_h * across / down);
  // Cutting the width to a multiple of `across` makes the height exact; the 320 minimum wins even
  // over smaller bounds.
  w = std::max(std::min(preferred_w, fit_w), kScreenWidth) / across * across;
  h = w * down / across;
}

}  // namespace tavek
