// The drawing routines write whole runs of pixels at once. These tests hold
// them to plain per-pixel drawing through plot() on random pictures, pixel
// for pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "services/draw.hpp"

namespace tavek {
namespace {

// A handful of colours, so that borders, fill colours and the colours of the
// picture meet often.
constexpr std::uint8_t kInks[] = {0, 1, 2, 7, 255};

class RandomPictures {
 public:
  explicit RandomPictures(unsigned seed) : m_random(seed) {}

  int between(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }
  std::uint8_t ink() { return kInks[between(0, std::size(kInks) - 1)]; }

  // Outlines, blocks, strokes, rings, speckles and combs, many of them
  // running off the screen, over a background of one colour.
  Framebuffer picture() {
    Framebuffer fb;
    fb.fill(ink());
    const int shapes = between(0, 30);
    for (int i = 0; i < shapes; ++i) {
      const int x1 = between(-40, 360), y1 = between(-40, 240);
      const int x2 = between(-40, 360), y2 = between(-40, 240);
      const std::uint8_t colour = ink();
      switch (between(0, 5)) {
        case 0:
          draw_box(fb, x1, y1, x2, y2, colour);
          break;
        case 1:
          fill_box(fb, x1, y1, x1 + between(0, 60), y1 + between(0, 40), colour);
          break;
        case 2:
          draw_line(fb, x1, y1, x2, y2, colour);
          break;
        case 3:
          draw_circle(fb, x1, y1, between(0, 120), colour);
          break;
        case 4:
          // Near the density at which speckles start to wall areas off.
          for (int n = between(0, 30000); n > 0; --n)
            fb.plot(between(0, kScreenWidth - 1), between(0, kScreenHeight - 1), colour);
          break;
        case 5:
          for (int x = x1 % 7; x < kScreenWidth; x += between(2, 4))
            draw_line(fb, x, y1, x, y2, colour);
          break;
      }
    }
    return fb;
  }

 private:
  std::mt19937 m_random;
};

// One pixel at a time from a queue, each set through plot().
void plain_flood_fill(Framebuffer& fb, int x, int y, std::uint8_t colour, std::uint8_t border) {
  if (!Framebuffer::on_screen(x, y) || fb.at(x, y) == border) return;
  std::vector<bool> seen(kScreenBytes);
  std::vector<std::pair<int, int>> queue{{x, y}};
  seen[y * kScreenWidth + x] = true;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const auto [px, py] = queue[next];
    fb.plot(px, py, colour);
    for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
      if (!Framebuffer::on_screen(nx, ny) || seen[ny * kScreenWidth + nx]) continue;
      if (fb.at(nx, ny) == border) continue;
      seen[ny * kScreenWidth + nx] = true;
      queue.push_back({nx, ny});
    }
  }
}

void plain_fill_box(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) fb.plot(x, y, colour);
  }
}

void plain_put_sprite(Framebuffer& fb, int x, int y, const Sprite& sprite, PixelAction action) {
  for (int row = 0; row < sprite.height; ++row) {
    for (int col = 0; col < sprite.width; ++col)
      fb.plot(x + col, y + row, sprite.pixels[row * sprite.width + col], action);
  }
}

// Where two screens first differ, for the failure message.
std::string first_difference(const Framebuffer& got, const Framebuffer& want) {
  for (int i = 0; i < kScreenBytes; ++i) {
    if (got.pixels()[i] == want.pixels()[i]) continue;
    return "(" + std::to_string(i % kScreenWidth) + ", " + std::to_string(i / kScreenWidth) +
           ") is " + std::to_string(got.pixels()[i]) + ", should be " +
           std::to_string(want.pixels()[i]);
  }
  return "none";
}

TEST(FastDrawing, FloodFillSetsThePixelsOfAPlainFill) {
  RandomPictures random(1990);
  // One screen fills them all, as the game's does, so whatever the fill
  // keeps from one call to the next is kept here too.
  Framebuffer fast;
  for (int trial = 0; trial < 400; ++trial) {
    const Framebuffer picture = random.picture();
    const int x = random.between(-3, kScreenWidth + 2);
    const int y = random.between(-3, kScreenHeight + 2);
    const std::uint8_t border = random.ink();
    // Most fills of the game stop at their own colour; some here do not.
    const std::uint8_t colour = random.between(0, 2) ? border : random.ink();

    Framebuffer plain = picture;
    plain_flood_fill(plain, x, y, colour, border);
    fast = picture;
    const std::uint64_t version = fast.version();
    flood_fill(fast, x, y, colour, border);

    const bool draws = Framebuffer::on_screen(x, y) && picture.at(x, y) != border;
    ASSERT_EQ(fast.pixels(), plain.pixels())
        << "trial " << trial << ": fill from (" << x << ", " << y << ") colour " << int(colour)
        << " border " << int(border) << "; first difference " << first_difference(fast, plain);
    EXPECT_EQ(fast.version(), version + (draws ? 1 : 0)) << "trial " << trial;
  }
}

TEST(FastDrawing, BoxesAndLevelLinesSetThePixelsOfPlainPlotting) {
  RandomPictures random(1991);
  const Framebuffer picture = random.picture();
  for (int trial = 0; trial < 300; ++trial) {
    // Corners in any order, often off the screen, sometimes a single pixel.
    const int x1 = random.between(-30, 350), y1 = random.between(-30, 230);
    const int x2 = random.between(0, 3) ? random.between(-30, 350) : x1;
    const int y2 = random.between(0, 3) ? random.between(-30, 230) : y1;
    const std::uint8_t colour = random.ink();
    Framebuffer plain = picture;
    plain_fill_box(plain, x1, y1, x2, y2, colour);
    const bool on_screen =
        std::max(std::min(x1, x2), 0) <= std::min(std::max(x1, x2), kScreenWidth - 1) &&
        std::max(std::min(y1, y2), 0) <= std::min(std::max(y1, y2), kScreenHeight - 1);

    Framebuffer box = picture;
    fill_box(box, x1, y1, x2, y2, colour);
    ASSERT_EQ(box.pixels(), plain.pixels())
        << "fill_box (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << "): first difference "
        << first_difference(box, plain);
    EXPECT_EQ(box.version(), picture.version() + (on_screen ? 1 : 0));

    Framebuffer level = picture;
    Framebuffer plain_level = picture;
    draw_line(level, x1, y1, x2, y1, colour);
    plain_fill_box(plain_level, x1, y1, x2, y1, colour);
    ASSERT_EQ(level.pixels(), plain_level.pixels())
        << "draw_line (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y1 << "): first difference "
        << first_difference(level, plain_level);
  }
}

TEST(FastDrawing, SpritesSetThePixelsOfPlainPlotting) {
  RandomPictures random(1992);
  const Framebuffer picture = random.picture();
  for (int trial = 0; trial < 300; ++trial) {
    const int x1 = random.between(0, kScreenWidth - 1), y1 = random.between(0, kScreenHeight - 1);
    const int x2 = std::min(x1 + random.between(0, 40), kScreenWidth - 1);
    const int y2 = std::min(y1 + random.between(0, 40), kScreenHeight - 1);
    Sprite sprite;
    ASSERT_TRUE(grab_sprite(picture, x2, y2, x1, y1, sprite));
    ASSERT_EQ(sprite.pixels.size(), static_cast<std::size_t>(sprite.width) * sprite.height);
    for (int row = 0; row < sprite.height; ++row) {
      for (int col = 0; col < sprite.width; ++col)
        ASSERT_EQ(sprite.pixels[row * sprite.width + col], picture.at(x1 + col, y1 + row));
    }

    const Framebuffer screen = random.picture();
    const int x = random.between(0, kScreenWidth - sprite.width);
    const int y = random.between(0, kScreenHeight - sprite.height);
    for (const PixelAction action : {PixelAction::Copy, PixelAction::Xor, PixelAction::And}) {
      Framebuffer fast = screen;
      Framebuffer plain = screen;
      ASSERT_TRUE(put_sprite(fast, x, y, sprite, action));
      plain_put_sprite(plain, x, y, sprite, action);
      ASSERT_EQ(fast.pixels(), plain.pixels())
          << "put_sprite at (" << x << ", " << y << ") action " << static_cast<int>(action)
          << ": first difference " << first_difference(fast, plain);
      EXPECT_EQ(fast.version(), screen.version() + 1);
    }
  }
}

}  // namespace
}  // namespace tavek
