#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "story/level_scenes.hpp"
#include "story/scene_stage.hpp"

namespace tavek {
namespace {

using testing::kTickSlack_s;
using testing::SceneStage;

const SceneStage::Shown* crash_shown(const SceneStage& s) {
  const Pixels blam = s.picture("blam.vkd");
  return s.first_shown([&](const SceneStage::Shown& x) { return x.pixels == blam; });
}

std::string level_picture(int scene) { return "level" + std::to_string(scene - 2) + ".lev"; }

// Whether the block of the screen is the level picture's, untouched.
bool is_picture(const Framebuffer& fb, const Pixels& picture, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (fb.at(x, y) != picture[static_cast<std::size_t>(y) * kScreenWidth + x]) return false;
    }
  }
  return true;
}

struct CrashCase {
  int scene;
  double wait_s;  // from the last thing drawn before the crash
  bool head_drawn_again;
};

TEST(LevelScenePauses, TheCrashPictureComesAfterItsWaitStaysTwoSecondsAndTakesTheHero) {
  const std::vector<CrashCase> cases = {{3, 3, false}, {4, 2, false},   {5, 3, false},
                                        {6, 3, false}, {7, 2, false},   {8, 2, true},
                                        {9, 2, false}, {11, 1.5, false}};
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.scene);
    SceneStage s;
    if (c.scene == 11) s.d.platform.type_at(1, {' '});
    s.play(c.scene);
    const SceneStage::Shown* crash = crash_shown(s);
    ASSERT_NE(crash, nullptr);
    ASSERT_NE(crash, s.shown.data());
    EXPECT_NEAR(crash->at_s - (crash - 1)->at_s, c.wait_s, kTickSlack_s);
    EXPECT_NEAR(s.lasted_s(crash), 2.0, kTickSlack_s);
    // The left half of the hero's head, clear of every later drawing.
    EXPECT_NE(is_picture(s.screen(), s.picture(level_picture(c.scene)), 108, 88, 119, 107),
              c.head_drawn_again);
  }
}

TEST(LevelScenePauses, KeysDoNotShortenTheCrash) {
  SceneStage calm;
  calm.play(5);
  SceneStage typing;
  typing.d.platform.type_at(0.5, {'k'});
  typing.play(5);
  const SceneStage::Shown* calm_crash = crash_shown(calm);
  const SceneStage::Shown* typed_crash = crash_shown(typing);
  ASSERT_NE(calm_crash, nullptr);
  ASSERT_NE(typed_crash, nullptr);
  EXPECT_DOUBLE_EQ(typed_crash->at_s, calm_crash->at_s);
  EXPECT_NEAR(typing.lasted_s(typed_crash), calm.lasted_s(calm_crash), 0.002);
}

// Only a key pressed while the last words stand, and not in their first
// quarter second, cuts them short: keys typed during the animations, the
// crash and the busy waits, or as the words come up, are thrown away. Every
// key is used up either way, so none reaches GAME OVER.
TEST(LevelScenePauses, OnlyAKeyPressedWhileTheLastWordsStandCutsThemShort) {
  // Moments relative to the scene: from its start, or from the last words.
  enum class From { kStart, kWords };
  struct Press {
    From from;
    double at_s;
    std::vector<std::uint8_t> keys;
  };
  struct Moment {
    const char* what;
    std::vector<Press> presses;
    double ends_after_words_s;
  };
  const std::vector<Moment> moments = {
      {"two keys as the scene begins", {{From::kStart, 0.1, {'k', 'j'}}}, 4},
      {"a key just before the last words", {{From::kWords, -0.05, {' '}}}, 4},
      {"a key as the last words come up", {{From::kWords, 0.1, {' '}}}, 4},
      {"an arrow key as they come up", {{From::kWords, 0.2, {0, scan::kUp}}}, 4},
      {"a key while they stand", {{From::kWords, 1.5, {'\r'}}}, 1.5},
      {"one too soon, one while they stand",
       {{From::kWords, 0.1, {' '}}, {From::kWords, 2, {' '}}},
       2},
  };
  // Scene 11 waits for a key after its first line; a key a second in moves
  // it on, and its double a tenth of a second later falls in the crash.
  auto play = [](int scene, const std::vector<Press>& presses, double words_s) {
    auto s = std::make_unique<SceneStage>();
    if (scene == 11) s->d.platform.type_at(1, {' '});
    for (const Press& p : presses) {
      s->d.platform.type_at(p.from == From::kStart ? p.at_s : words_s + p.at_s, p.keys);
    }
    s->play(scene);
    return s;
  };
  for (int scene : {3, 4, 5, 6, 7, 8, 10, 11}) {
    SCOPED_TRACE(scene);
    const auto calm = play(scene, {}, 0);
    const double words_s = calm->shown.back().at_s;
    ASSERT_NEAR(calm->ended_s - words_s, 4.0, kTickSlack_s);
    for (const Moment& m : moments) {
      SCOPED_TRACE(m.what);
      const auto s = play(scene, m.presses, words_s);
      EXPECT_DOUBLE_EQ(s->shown.back().at_s, words_s) << "the scene keeps its pace";
      if (m.ends_after_words_s < 4) {
        EXPECT_NEAR(s->ended_s - words_s, m.ends_after_words_s, 0.002);
      } else {
        EXPECT_DOUBLE_EQ(s->ended_s, calm->ended_s);
      }
      EXPECT_TRUE(s->d.device.key_buffer().empty());
    }
    if (scene != 11) continue;
    const auto doubled = play(scene, {{From::kStart, 1.1, {' '}}}, words_s);
    EXPECT_DOUBLE_EQ(doubled->ended_s, calm->ended_s) << "the double of the key that moved it on";
  }
}

TEST(LevelScenePauses, EveryDisasterButTheSeventhPausesAtTheEnd) {
  for (int scene = 3; scene <= 11; ++scene) {
    SCOPED_TRACE(scene);
    SceneStage s;
    if (scene == 11) s.d.platform.type_at(1, {' '});
    s.play(scene);
    // One more look at the screen shows the last words if the scene wrote
    // them without a pause.
    s.d.device.idle();
    const double closing_s = s.shown.back().at_s;
    const double pause_s = scene == 9 ? 0.0 : 4.0;
    EXPECT_NEAR(s.ended_s - closing_s, pause_s, kTickSlack_s);
    if (scene == 9) continue;

    // A key a second into the pause ends it, and only it.
    SceneStage hurried;
    if (scene == 11) hurried.d.platform.type_at(1, {' '});
    hurried.d.platform.type_at(closing_s + 1, {'\r'});
    hurried.play(scene);
    EXPECT_NEAR(hurried.ended_s, closing_s + 1, 0.002);
    EXPECT_TRUE(hurried.d.device.key_buffer().empty());
  }
}

// The hero's last complaint holds until a key, however long that takes; a
// key as it comes up is too soon to have been meant for it. The key moves
// the scene on and is used up, so the closing words still get their four
// seconds.
TEST(LevelScenePauses, TheLastSceneWaitsForAKeyWithoutLimit) {
  constexpr double kKeyAt_s = 120;
  SceneStage s;
  s.d.platform.type_at(0.1, {' '});
  s.d.platform.type_at(kKeyAt_s, {' '});
  s.play(11);
  const auto* hit =
      s.first_shown([](const auto& x) { return x.pixels[130 * kScreenWidth + 120] == 4; });
  ASSERT_NE(hit, nullptr);
  EXPECT_GE(hit->at_s, kKeyAt_s);
  EXPECT_LE(hit->at_s, kKeyAt_s + 0.01);
  for (const SceneStage::Shown* before = s.shown.data(); before < hit; ++before) {
    EXPECT_EQ(testing::cell_text(testing::screen_of(*before), 22, 1, 19), "TAVEK Ow this hurts");
  }
  ASSERT_EQ(s.d.platform.tones().size(), 1u);
  EXPECT_NEAR(s.d.platform.tones()[0].start_s, hit->at_s, 0.002);
  EXPECT_TRUE(s.d.device.key_buffer().empty());
  EXPECT_NEAR(s.ended_s - s.shown.back().at_s, 4.0, kTickSlack_s);
}

}  // namespace
}  // namespace tavek
