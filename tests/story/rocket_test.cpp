#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "story/story_pictures.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek {
namespace {

using testing::region_matches;

constexpr int kSky = 176;
constexpr int kSeen = 50;  // what lies at the top of the climb, behind the rocket

// The rocket's block, x 67 to 77 and y 153 to 164, on the pad of the scene
// below: 'n' colour 39, 'r' colour 28, 's' the sky, '.' the black streak.
// clang-format off
const std::vector<std::string> kRocketOnPad = {
    "s.sssnsssss",
    "s.ssnnnssss",
    "s.snnnnnsss",
    "s.srrrrrsss",
    "s.srrrrrsss",
    "s.srrrrrsss",
    "s.srrrrrsss",
    "s.srrrrrsss",
    "s.snnnnnsss",
    "s.nnnnnnnss",
    "snnnnnnnnns",
    "nnnnnnnnnnn",
};
// clang-format on
const std::vector<testing::LegendEntry> kLegend = {
    {'n', 39}, {'r', 28}, {'s', kSky}, {'b', kSeen}, {'k', 255}};

// A night sky with a black streak down x 68 beside the rocket's nose, where
// its block lets the picture through, and a patch of colour 50 in that streak
// at the top of the climb.
struct LaunchScene {
  LaunchScene() {
    Device& d = game.device;
    d.screen().fill(kSky);
    d.draw_line(68, 140, 68, 162, 0);
    d.draw_line(68, 92, 68, 101, kSeen);
    before = d.screen().pixels();
  }
  const Framebuffer& screen() const { return d.device.screen(); }

  // Whether every pixel outside the rocket's blocks at these top rows is as
  // the scene began.
  ::testing::AssertionResult unchanged_outside(std::initializer_list<int> block_tops) const {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        bool in_block = false;
        for (int top : block_tops) in_block |= x >= 67 && x <= 77 && y >= top && y <= top + 11;
        if (!in_block && screen().at(x, y) != before[y * kScreenWidth + x]) {
          return ::testing::AssertionFailure() << "changed at " << x << "," << y;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  testing::HeadlessDevice d;
  Game game{d.device};
  Pixels before{};
};

TEST(Rocket, StandsOnItsPad) {
  LaunchScene scene;
  draw_rocket(scene.game);
  EXPECT_TRUE(region_matches(scene.screen(), 67, 153, kRocketOnPad, kLegend));
  EXPECT_TRUE(scene.unchanged_outside({153}));
  EXPECT_EQ(scene.d.platform.frames_waited(), 0);
}

TEST(Rocket, TakesOffOneRowAFrameAndStopsAtRow92) {
  LaunchScene scene;
  // The rocket's top row as each frame shows it: its nose is the topmost
  // pixel of colour 39 in its column.
  std::vector<int> shown_tops;
  scene.d.platform.on_tick([&](double) {
    int top = -1;
    for (int y = 199; y >= 0; --y) {
      if (scene.screen().at(72, y) == 39) top = y;
    }
    shown_tops.push_back(top);
  });
  draw_story_picture(scene.game, 8);

  std::vector<int> expected_tops = {-1};  // the frame after the mask is built
  for (int top = 153; top >= 93; --top) expected_tops.push_back(top);
  EXPECT_EQ(scene.d.platform.frames_waited(), 62);
  EXPECT_EQ(shown_tops, expected_tops);

  // The rocket carries the sky it stood in; the black streak beside its nose
  // lets the patch at the top of the climb show through.
  std::vector<std::string> at_top = kRocketOnPad;
  for (std::string& row : at_top) std::replace(row.begin(), row.end(), '.', 'b');
  EXPECT_TRUE(region_matches(scene.screen(), 67, 92, at_top, kLegend));

  // The pad keeps the rocket's mask: 255 where its block was black, 0 under
  // everything else; black either way.
  std::vector<std::string> mask = kRocketOnPad;
  for (std::string& row : mask) {
    for (char& c : row) c = c == '.' ? 'k' : '.';
  }
  EXPECT_TRUE(region_matches(scene.screen(), 67, 153, mask, kLegend));
  EXPECT_TRUE(scene.unchanged_outside({92, 153}));
}

}  // namespace
}  // namespace tavek
