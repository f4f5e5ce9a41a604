#pragma once
#include "platform/window_settings.hpp"

namespace tavek {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The largest rectangle of the screen's shape (4:3 for CRT pixels, 16:10 for
// square ones) that fits a drawable of this size, centred; the rest is black.
ViewRect view_rect(int drawable_w, int drawable_h, PixelAspect aspect);

// The whole multiple by which the 320 x 200 screen is first enlarged with
// sharp pixels, so that the smooth step to the view only ever shrinks it:
// every pixel then keeps even edges.
int prescale_factor(const ViewRect& view);

// A window size of the screen's shape that fits inside the given bounds,
// preferring 960 x 720 (960 x 600 for square pixels), or with a scale, 320
// times the scale wide.
void start_window_size(int bounds_w, int bounds_h, PixelAspect aspect, int& w, int& h,
                       int scale = 0);

}  // namespace tavek
