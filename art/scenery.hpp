#pragma once
#include <cstdint>

#include "paint.hpp"
#include "services/framebuffer.hpp"

namespace tavek::art {

// Pieces of scenery that several level pictures share.

// The dark band under every level, y 166 to 199, where the game writes its
// captions and the phrase: it fades from `top` through the ramp to black.
void dark_footer(Framebuffer& fb, const Ramp& ramp);

// Turns every colour of the rows y1 to y2 into its darkest shade, so that
// scenery can run on into the dark band.
void darken_rows(Framebuffer& fb, int y1, int y2);

// A day sky from dark blue at the top to a pale horizon at `horizon_y`, with
// soft clouds.
void day_sky(Framebuffer& fb, int horizon_y, std::uint32_t seed);

// A block of flats or offices with rows of windows, some of them lit.
void building(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t wall, std::uint8_t edge,
              std::uint8_t window, std::uint8_t lit, std::uint32_t seed);

// A small car standing on `ground_y`, nose to the right.
void car(Framebuffer& fb, int x, int ground_y, std::uint8_t body, std::uint8_t shade);

// A round-topped tree whose trunk stands on `ground_y`.
void tree(Framebuffer& fb, int x, int ground_y, int height, std::uint8_t trunk, std::uint8_t leaves,
          std::uint8_t light);

// A ridge of hills or mountains along `base_y`, rising up to `height` pixels.
void ridge(Framebuffer& fb, int base_y, int height, double roughness, std::uint8_t colour,
           std::uint32_t seed);

}  // namespace tavek::art
