/*
 * Checks the gallows drawing pixel by pixel against stored pictures. Every case draws stages into
 * a fresh scene, then compares the box with the picture rows or the whole screen with an earlier
 * copy. Stage 7 is the empty frame, and stages 5 down to 0 add the figure over it.
 */
#include "rounds/gallows.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "rounds/gallows_pictures.hpp"
#include "rounds/round_scene.hpp"

namespace tavek {
namespace {

using testing::gallows_pictures;
using testing::region_matches;
using testing::RoundScene;

const std::vector<testing::LegendEntry> kLegend = {{'o', 42}, {'r', 28}};

int inked_pixels(const std::vector<std::string>& rows) {
  int count = 0;
  for (const std::string& row : rows)
    count +=
        static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; }));
  return count;
}

TEST(Gallows, EachStageDrawsExactlyItsPicture) {
  for (const auto& picture : gallows_pictures()) {
    RoundScene scene;
    draw_gallows_stage(scene.game, picture.stage);
    EXPECT_TRUE(region_matches(scene.screen(), picture.x, picture.y, picture.rows, kLegend))
        << "stage " << picture.stage;
    // The region check sees only the picture's own rectangle, so equal totals of non-zero pixels
    // rule out stray ones elsewhere.
    const int drawn = kScreenBytes - testing::count_colour(scene.screen(), 0);
    EXPECT_EQ(drawn, inked_pixels(picture.rows)) << "nothing outside, stage " << picture.stage;
  }
}

TEST(Gallows, StageSixAndUnknownStagesDrawNothing) {
  for (int stage : {6, 8, -1, 100}) {
    RoundScene scene;
    // On a non-zero background, a stage that wrongly painted colour 0 would show up too.
    scene.write_background(7);
    scene.game.device.load_picture("Back.vkd");
    const Pixels before = scene.screen().pixels();
    draw_gallows_stage(scene.game, stage);
    EXPECT_EQ(scene.screen().pixels(), before) << "stage " << stage;
  }
}

TEST(Gallows, TheFrameClearsAFinishedFigure) {
  RoundScene scene;
  scene.write_background(7);
  scene.game.device.load_picture("Back.vkd");
  for (int stage : {7, 5, 4, 3, 2, 1, 0}) draw_gallows_stage(scene.game, stage);
  draw_gallows_stage(scene.game, 7);
  const auto& frame = gallows_pictures().front();
  ASSERT_EQ(frame.stage, 7);
  EXPECT_TRUE(region_matches(scene.screen(), frame.x, frame.y, frame.rows, kLegend));
  // One pixel left of the box, which spans x 200 to 290; the next check is one pixel right of it.
  EXPECT_EQ(scene.screen().at(199, 50), 7) << "the background outside the box stays";
  EXPECT_EQ(scene.screen().at(291, 155), 7);
}

}  // namespace
}  // namespace tavek
