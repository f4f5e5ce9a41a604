#pragma once
#include "services/device.hpp"

namespace tavek {

// A black strip across the whole screen between two red lines at y 70 and
// y 100; text rows 10 and 11 stand inside it. The two-player screens write
// their questions and their results in it.
void draw_prompt_band(Device& d);

}  // namespace tavek
