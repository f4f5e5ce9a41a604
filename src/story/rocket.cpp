#include "story/rocket_take_off.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

// The rocket's block: x 67 to 77 and twelve rows from its top row.
constexpr int kRocketLeft = 67;
constexpr int kRocketRight = 77;
constexpr int kRocketRows = 12;
constexpr int kPadTop = 153;
constexpr int kClimbTop = 92;

// The mask's pixels: they keep the screen where the rocket's block was black
// and clear it under everything else. Only black is see-through, so the
// rocket carries the bit of picture it stood in up with it.
constexpr int kSeeThrough = 255;
constexpr int kCovered = 0;

int block_bottom(int top) { return top + kRocketRows - 1; }

// Turns the rocket's block on the pad into its own mask, in place, and grabs
// it. The black pad block this leaves is what the climb uncovers.
void make_mask(Game& game) {
  Device& d = game.device;
  for (int x = kRocketLeft; x <= kRocketRight; ++x) {
    for (int y = kPadTop; y <= block_bottom(kPadTop); ++y) {
      d.set_pixel(x, y, d.get_pixel(x, y) == 0 ? kSeeThrough : kCovered);
    }
  }
  d.grab_sprite(kRocketLeft, kPadTop, kRocketRight, block_bottom(kPadTop), game.RocketMask);
}

// The rocket over whatever is at `top`: the mask clears the pixels the image
// sets, then the image sets them, and its black pixels leave the picture
// showing.
void put_rocket(Game& game, int top) {
  Device& d = game.device;
  d.put_sprite(kRocketLeft, top, game.RocketMask, PixelAction::And);
  d.put_sprite(kRocketLeft, top, game.RocketImage, PixelAction::Xor);
}

}  // namespace

// A pointed nose over a grey body, on a filled base whose fins spread to
// x 67 and 77.
void draw_rocket(Game& game) {
  Device& d = game.device;
  d.draw_line(70, 155, 72, 153, 39);
  d.draw_line(72, 153, 74, 155, 39);
  d.draw_line(74, 155, 70, 155, 39);
  d.set_pixel(72, 154, 39);
  d.fill_box(70, 156, 74, 160, 28);
  d.draw_line(70, 161, 67, 164, 39);
  d.draw_line(67, 164, 76, 164, 39);
  d.draw_line(77, 164, 74, 161, 39);
  d.draw_line(70, 161, 74, 161, 39);
  d.flood_fill(73, 163, 39);
}

void take_off_rocket(Game& game) {
  Device& d = game.device;
  draw_rocket(game);
  d.grab_sprite(kRocketLeft, kPadTop, kRocketRight, block_bottom(kPadTop), game.RocketImage);
  make_mask(game);
  d.wait_retrace();
  // Each frame shows the rocket one row higher, then puts back what it hid.
  for (int top = kPadTop; top > kClimbTop; --top) {
    d.grab_sprite(kRocketLeft, top, kRocketRight, block_bottom(top), game.RocketBackdrop);
    put_rocket(game, top);
    d.wait_retrace();
    d.put_sprite(kRocketLeft, top, game.RocketBackdrop, PixelAction::Copy);
  }
  put_rocket(game, kClimbTop);
}

}  // namespace tavek
