#include "versus/prompt_band.hpp"

namespace tavek {

// The lines and the fill run to x 320, one pixel past the right edge, where
// the drawing clips them.
void draw_prompt_band(Device& d) {
  d.draw_line(0, 100, 320, 100, 4);
  d.draw_line(0, 70, 320, 70, 4);
  d.fill_box(0, 99, 320, 71, 0);
}

}  // namespace tavek
