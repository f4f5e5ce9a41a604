#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "story/level_scenes.hpp"
#include "story/scene_stage.hpp"

namespace tavek {
namespace {

using testing::SceneStage;

// Compares a block of the screen from (x, y) with rows of characters, one a
// pixel: ' ' where the level picture shows through, '.' for colour 0, and a
// hexadecimal digit for colours 1 to 15, 'b' for the barrel's colour 42.
::testing::AssertionResult drawn_over(const Framebuffer& fb, const Pixels& picture, int x, int y,
                                      const std::vector<std::string>& rows) {
  std::ostringstream differences;
  int count = 0;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      const char key = rows[r][c];
      const int px = x + c, py = y + r;
      const int want = key == ' '   ? picture[static_cast<std::size_t>(py) * kScreenWidth + px]
                       : key == '.' ? 0
                       : key == 'b' ? 42
                       : key <= '9' ? key - '0'
                                    : key - 'A' + 10;
      if (fb.at(px, py) != want && ++count <= 12) {
        differences << " (" << px << "," << py << ") is " << int{fb.at(px, py)} << ", want " << want
                    << ";";
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " pixels differ:" << differences.str();
}

// The envelope, a white letter with its flap in dark grey.
const std::vector<std::string> kEnvelope = {
    "88888888888888888",  //
    "88FFFFFFFFFFFFF88",  //
    "8F8FFFFFFFFFFF8F8",  //
    "8F8FFFFFFFFFFF8F8",  //
    "8FF8FFFFFFFFF8FF8",  //
    "8FFF8FFFFFFF8FFF8",  //
    "8FFFF8FFFFF8FFFF8",  //
    "8FFFFF8FFF8FFFFF8",  //
    "8FFFFF8FFF8FFFFF8",  //
    "8FFFFFF8F8FFFFFF8",  //
    "88888888888888888",  //
};

TEST(LevelScenePictures, TheEnvelopeLeavesTheGroundAsItWasAndLandsInTheHand) {
  for (int level = 1; level <= kLevels; ++level) {
    const std::string name = "level" + std::to_string(level) + ".lev";
    SCOPED_TRACE(name);
    SceneStage s;
    s.d.device.load_picture(name);
    const Pixels picture = s.picture(name);
    play_level_scene(s.game, 1);
    EXPECT_TRUE(drawn_over(s.screen(), picture, 186, 150, kEnvelope));
    EXPECT_EQ(s.screen().at(120, 110), 1) << "the hero stands on the picture";
    play_level_scene(s.game, 2);
    EXPECT_TRUE(drawn_over(s.screen(), picture, 186, 150,
                           std::vector<std::string>(11, std::string(17, ' '))));
    EXPECT_TRUE(drawn_over(s.screen(), picture, 136, 135, kEnvelope));
  }
}

// The car leaves a wide flat face on the road, black inside its outline.
const std::vector<std::string> kFlattenedHero = {
    "                                         ",  //
    "               11111111111               ",  //
    "           1111...........1111           ",  //
    "         11...................11         ",  //
    "       11.......................11       ",  //
    "      1...........................1      ",  //
    "     1.............................1     ",  //
    "    1.....1111...........1111.......1    ",  //
    "   1.................................1   ",  //
    "   1.................................1   ",  //
    "  1...................................1  ",  //
    "  1...................................1  ",  //
    "  1.........11..........111...........1  ",  //
    "  1...................................1  ",  //
    "  1.................1.................1  ",  //
    "   1.................................1   ",  //
    "   1.................................1   ",  //
    "    1...............................1    ",  //
    "     1......11111111111111111......1     ",  //
    "      1...........................1      ",  //
    "       11.......................11       ",  //
    "         11...................11         ",  //
    "           1111...........1111           ",  //
    "               11111111111               ",  //
    "                                         ",  //
};

// The face lies flat on the road the hero was crossing: everything of the
// picture within its outline is of the road under his feet.
TEST(LevelScenePictures, TheCarLeavesAFlatFaceOnTheRoad) {
  SceneStage s;
  s.play(3);
  const Pixels street = s.picture("level1.lev");
  EXPECT_TRUE(drawn_over(s.screen(), street, 100, 118, kFlattenedHero));
  auto at = [&](int x, int y) { return street[static_cast<std::size_t>(y) * kScreenWidth + x]; };
  std::set<int> road;
  for (int y = 150; y <= 165; ++y) {
    for (int x = 100; x <= 140; ++x) road.insert(at(x, y));
  }
  for (int y = 119; y <= 141; ++y) {
    for (int x = 102; x <= 138; ++x) {
      ASSERT_EQ(road.count(at(x, y)), 1u) << "colour " << int{at(x, y)} << " at " << x << "," << y;
    }
  }
}

// The hero's head on top of the pole.
const std::vector<std::string> kHeadOnPole = {
    "                             ",  //
    "           1111111           ",  //
    "        111.......111        ",  //
    "       1.............1       ",  //
    "     11...............11     ",  //
    "    1...................1    ",  //
    "    1...................1    ",  //
    "   1....1...........1....1   ",  //
    "   1...1.............1...1   ",  //
    "  1......11.......11......1  ",  //
    "  1.......................1  ",  //
    "  1...........1...........1  ",  //
    "  1...........1...........1  ",  //
    "  1.......................1  ",  //
    "   1.....................1   ",  //
    "   1.....................1   ",  //
    "    1...................1    ",  //
    "    1....11111111111....1    ",  //
    "     11...............11     ",  //
    "       1.............1       ",  //
    "        111.......111        ",  //
    "           1111111           ",  //
};

TEST(LevelScenePictures, TheHeroEndsOnThePoleWithArmsAndLegsSpread) {
  SceneStage s;
  s.play(8);
  const Framebuffer& fb = s.screen();
  EXPECT_TRUE(drawn_over(fb, s.picture("level6.lev"), 106, 89, kHeadOnPole));
  for (int y = 111; y <= 160; ++y) EXPECT_EQ(fb.at(120, y), 28) << "pole at y " << y;
  for (int x = 70; x <= 110; ++x) EXPECT_EQ(fb.at(x, 160), 1) << "left arm at x " << x;
  for (int x = 140; x <= 180; ++x) EXPECT_EQ(fb.at(x, 160), 1) << "right arm at x " << x;
  for (const auto& [x, y] : {std::pair{69, 158},
                             {181, 158},
                             {150, 135},
                             {90, 135},
                             {160, 145},
                             {70, 145},
                             {130, 140},
                             {110, 140}}) {
    EXPECT_EQ(fb.at(x, y), 1) << "(" << x << "," << y << ")";
  }
}

// On the row through its centre the burst is the inner colour out to
// radius 20 and the outer colour from 21 to 23; the point at its centre
// is left as the rocket had it.
TEST(LevelScenePictures, TheRocketBurstsInTwoColours) {
  SceneStage s;
  s.play(10);
  const Framebuffer& fb = s.screen();
  for (int d = 1; d <= 23; ++d) {
    const int want = d <= 20 ? 43 : 42;
    EXPECT_EQ(fb.at(72 + d, 97), want) << "right " << d;
    EXPECT_EQ(fb.at(72 - d, 97), want) << "left " << d;
  }
  const Pixels level = s.picture("level8.lev");
  EXPECT_EQ(fb.at(72 + 24, 97), level[97 * kScreenWidth + 96]);
  EXPECT_EQ(fb.at(72 - 24, 97), level[97 * kScreenWidth + 48]);
}

// The weight covers the hero on its rope; one limb and its hand stick out
// below it.
TEST(LevelScenePictures, TheWeightLandsOnTheHero) {
  for (int scene : {5, 6}) {
    SCOPED_TRACE(scene);
    SceneStage s;
    s.play(scene);
    const Framebuffer& fb = s.screen();
    int block = 0;
    for (int y = 109; y <= 149; ++y) {
      for (int x = 90; x <= 150; ++x) block += fb.at(x, y) == 22;
    }
    EXPECT_EQ(block, 61 * 41);
    for (int y = 39; y <= 108; ++y) EXPECT_EQ(fb.at(120, y), 26) << "rope at y " << y;
    for (int x = 130; x <= 150; ++x) EXPECT_EQ(fb.at(x, 160), 1) << "limb at x " << x;
    for (int d = 0; d <= 10; ++d) EXPECT_EQ(fb.at(120 + d, 150 + d), 1) << "limb " << d;
    EXPECT_EQ(fb.at(153, 160), 1) << "hand";
  }
}

// Without his head: the body stands, the head's place shows the picture.
TEST(LevelScenePictures, TheShotLeavesTheHeroWithoutHisHead) {
  for (int scene : {4, 7, 9}) {
    SCOPED_TRACE(scene);
    SceneStage s;
    s.play(scene);
    const Pixels level = s.picture("level" + std::to_string(scene - 2) + ".lev");
    EXPECT_TRUE(
        drawn_over(s.screen(), level, 107, 87, std::vector<std::string>(22, std::string(27, ' '))));
    for (int y = 110; y <= 138; ++y) EXPECT_EQ(s.screen().at(120, y), 1) << "trunk at y " << y;
  }
}

// The barrel at the left edge, as the first frame of the shot shows it.
TEST(LevelScenePictures, TheGunPointsAtTheHerosHead) {
  const std::string barrel = std::string(37, 'b') + "...";
  const std::vector<std::string> gun = {barrel, barrel, barrel, "..", ".."};
  for (int scene : {4, 7, 9}) {
    SCOPED_TRACE(scene);
    SceneStage s;
    s.play(scene);
    const auto* first = s.first_shown([](const auto& x) { return x.new_frame; });
    ASSERT_NE(first, nullptr);
    const Framebuffer fb = testing::screen_of(*first);
    EXPECT_TRUE(
        drawn_over(fb, s.picture("level" + std::to_string(scene - 2) + ".lev"), 1, 108, gun));
  }
}

}  // namespace
}  // namespace tavek
