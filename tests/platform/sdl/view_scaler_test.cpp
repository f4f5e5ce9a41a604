#include "platform/sdl/view_scaler.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/view_rect.hpp"

namespace tavek {
namespace {

// Colours far apart in every byte, so that any mix of two shows.
std::array<std::uint32_t, 256> test_colours() {
  std::array<std::uint32_t, 256> colours;
  for (std::uint32_t i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | i << 16 | (255 - i) << 8 | ((i * 97) & 0xFF);
  }
  return colours;
}

struct Drawn {
  int w, h;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

Drawn draw(const Pixels& screen, int w, int h) {
  ViewScaler scaler;
  scaler.set_view(w, h);
  // A pitch wider than the view, as a window's surface has around its bars.
  const int pitch = w + 7;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * h, 0xDEADBEEF);
  scaler.draw(screen, test_colours(), out.data(), pitch);
  Drawn drawn{w, h, {}};
  int past_the_view = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const std::uint32_t pixel = out[static_cast<std::size_t>(y) * pitch + x];
      if (x < w) drawn.pixels.push_back(pixel);
      past_the_view += x >= w && pixel != 0xDEADBEEF;
    }
  }
  EXPECT_EQ(past_the_view, 0) << "view " << w << " x " << h;
  return drawn;
}

// Views of windows and full screens: exact multiples, fractional ones and
// HiDPI. (In a window of the smallest size, 320 x 240, a screen row is 1.2
// rows of the view, too few to show every row unmixed.)
const int kViews[][2] = {{960, 720},   {1280, 960}, {1440, 1080}, {933, 700},  {2400, 1800},
                         {5760, 4320}, {640, 480},  {1280, 800},  {1728, 1080}};

TEST(ViewScaler, EveryScreenPixelShowsItsOwnColourAtItsCentre) {
  Pixels screen;
  for (int i = 0; i < kScreenBytes; ++i) {
    screen[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251 + i / kScreenWidth);
  }
  const std::array<std::uint32_t, 256> colours = test_colours();
  for (const auto& [w, h] : kViews) {
    const Drawn drawn = draw(screen, w, h);
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int vx = static_cast<int>((x + 0.5) * w / kScreenWidth);
        const int vy = static_cast<int>((y + 0.5) * h / kScreenHeight);
        if (drawn.at(vx, vy) != colours[screen[static_cast<std::size_t>(y) * kScreenWidth + x]]) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "view " << w << " x " << h;
  }
}

// Sharp pixels: between two screen pixels at most one row or column of the
// view mixes them; everything else is one screen pixel's colour.
TEST(ViewScaler, OnlyTheEdgeBetweenTwoPixelsBlends) {
  Pixels stripes;
  for (int i = 0; i < kScreenBytes; ++i) {
    const int x = i % kScreenWidth, y = i / kScreenWidth;
    stripes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((x + y) % 2 ? 200 : 10);
  }
  const std::array<std::uint32_t, 256> colours = test_colours();
  for (const auto& [w, h] : kViews) {
    const Drawn drawn = draw(stripes, w, h);
    // Across the middle row of a screen row, and down the middle column of a
    // screen column, count the view pixels that are neither colour.
    const int row = static_cast<int>(100.5 * h / kScreenHeight);
    const int column = static_cast<int>(160.5 * w / kScreenWidth);
    int mixed_across = 0, mixed_down = 0;
    for (int x = 0; x < w; ++x) {
      mixed_across += drawn.at(x, row) != colours[10] && drawn.at(x, row) != colours[200];
    }
    for (int y = 0; y < h; ++y) {
      mixed_down += drawn.at(column, y) != colours[10] && drawn.at(column, y) != colours[200];
    }
    EXPECT_LE(mixed_across, kScreenWidth - 1) << "view " << w << " x " << h;
    EXPECT_LE(mixed_down, kScreenHeight - 1) << "view " << w << " x " << h;
  }
}

TEST(ViewScaler, AWholeMultipleIsPlainlyEnlarged) {
  Pixels screen;
  for (int i = 0; i < kScreenBytes; ++i) screen[static_cast<std::size_t>(i)] = i * 7 % 256 & 0xFF;
  const std::array<std::uint32_t, 256> colours = test_colours();
  const Drawn drawn = draw(screen, 1280, 800);  // 4 x, square pixels
  int wrong = 0;
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 1280; ++x) {
      wrong += drawn.at(x, y) != colours[screen[static_cast<std::size_t>(y / 4) * 320 + x / 4]];
    }
  }
  EXPECT_EQ(wrong, 0);
}

// A frame that changes a few pixels scales again only the part of the view
// that shows them, and the view ends up as a whole new drawing would be.
TEST(ViewScaler, OnlyWhatChangedIsScaledAgainAndTheViewMatchesAWholeDrawing) {
  Pixels before;
  for (int i = 0; i < kScreenBytes; ++i) before[static_cast<std::size_t>(i)] = i * 13 % 256 & 0xFF;
  const std::array<std::uint32_t, 256> colours = test_colours();
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> pixels;  // (x, y) given a new colour
  } changes[] = {
      {"a pixel in the middle", {{160, 100}}},   {"the top left corner", {{0, 0}}},
      {"the bottom right corner", {{319, 199}}}, {"two far apart", {{3, 190}, {300, 10}}},
      {"a row", {{0, 57}, {319, 57}}},
  };
  // Whole multiples and fractional ones, each axis.
  const int views[][2] = {{960, 720}, {933, 700}, {1280, 800}, {1728, 1080}, {640, 480}};
  for (const auto& [w, h] : views) {
    for (const auto& change : changes) {
      Pixels after = before;
      for (const auto& [x, y] : change.pixels) {
        std::uint8_t& p = after[static_cast<std::size_t>(y) * kScreenWidth + x];
        p = static_cast<std::uint8_t>(p + 101);
      }
      const ScreenRect changed = changed_rect(before, after);
      ViewScaler scaler;
      scaler.set_view(w, h);
      std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
      scaler.draw(before, colours, out.data(), w);
      const std::vector<std::uint32_t> old = out;
      const ViewRect drawn = scaler.draw(after, colours, out.data(), w, changed);

      const Drawn whole = draw(after, w, h);
      int wrong = 0, outside = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * w + x;
          wrong += out[i] != whole.pixels[i];
          const bool in =
              x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y && y < drawn.y + drawn.h;
          outside += !in && out[i] != old[i];
        }
      }
      EXPECT_EQ(wrong, 0) << change.name << ", view " << w << " x " << h;
      EXPECT_EQ(outside, 0) << change.name << ", view " << w << " x " << h;
      // What was scaled again is the changed part and its blended edges.
      EXPECT_LE(drawn.w, (changed.right - changed.left + 2) * w / kScreenWidth + 2) << change.name;
      EXPECT_LE(drawn.h, (changed.bottom - changed.top + 2) * h / kScreenHeight + 2) << change.name;
    }
  }
}

TEST(ViewScaler, ANewViewSizeIsDrawnWholeWhateverChanged) {
  Pixels screen;
  for (int i = 0; i < kScreenBytes; ++i) screen[static_cast<std::size_t>(i)] = i % 253 & 0xFF;
  const std::array<std::uint32_t, 256> colours = test_colours();
  ViewScaler scaler;
  scaler.set_view(640, 480);
  std::vector<std::uint32_t> out(960 * 720, 0);
  scaler.draw(screen, colours, out.data(), 640);
  scaler.set_view(960, 720);
  std::fill(out.begin(), out.end(), 0);
  const ViewRect drawn = scaler.draw(screen, colours, out.data(), 960, ScreenRect{});
  EXPECT_EQ(drawn, (ViewRect{0, 0, 960, 720}));
  EXPECT_EQ(out, draw(screen, 960, 720).pixels);
}

TEST(ViewScaler, TheChangedRectangleHoldsEveryChangedPixelAndNoMore) {
  const struct {
    std::vector<std::pair<int, int>> pixels;
    ScreenRect rect;
  } cases[] = {
      {{}, {}},
      {{{0, 0}}, {0, 0, 1, 1}},
      {{{319, 199}}, {319, 199, 320, 200}},
      {{{10, 150}, {200, 20}}, {10, 20, 201, 151}},
      {{{0, 5}, {319, 5}}, {0, 5, 320, 6}},
  };
  const Pixels before{};
  for (const auto& c : cases) {
    Pixels after = before;
    for (const auto& [x, y] : c.pixels) after[static_cast<std::size_t>(y) * kScreenWidth + x] = 9;
    const ScreenRect rect = changed_rect(before, after);
    EXPECT_EQ(rect, c.rect) << rect.left << "," << rect.top << " to " << rect.right << ","
                            << rect.bottom;
  }
}

}  // namespace
}  // namespace tavek
