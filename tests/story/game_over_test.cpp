#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "story/level_round.hpp"
#include "story/scene_stage.hpp"

namespace tavek {
namespace {

using testing::kTickSlack_s;
using testing::SceneStage;

constexpr double kGameOverSeconds = 5;

// The campaign lost on `level` at Hard: its disaster, then GAME OVER.
struct LostCampaign {
  explicit LostCampaign(int level) {
    s.copy_picture("Gameover.vkd");
    s.game.StoryDifficulty = story_difficulty::kHard;
    s.game.Campaign.CurrentLevel = level;
    s.game.RoundResult = "Lose";
    // The last disaster stops until a key, a second in.
    if (level == 9) s.d.platform.type_at(1, {' '});
  }

  void play() {
    s.started_s = s.now();
    s.frames_before = s.d.platform.frames_waited();
    settle_level_result(s.game);
    s.ended_s = s.now();
  }

  const SceneStage::Shown* game_over() const {
    const Pixels picture = s.picture("Gameover.vkd");
    return s.first_shown([&](const SceneStage::Shown& x) { return x.pixels == picture; });
  }

  SceneStage s;
};

// A moment of a disaster, read off an undisturbed run of it; a negative time
// when the scene has no such moment.
struct Moment {
  const char* what;
  double (*at_s)(const LostCampaign& calm);
};

// Halfway through the scene's first animation, a frame a step.
double mid_animation(const LostCampaign& calm) {
  std::vector<double> frames;
  for (const SceneStage::Shown& x : calm.s.shown) {
    if (x.new_frame) frames.push_back(x.at_s);
  }
  return frames.size() < 10 ? -1 : frames[frames.size() / 2];
}

// A second into the crash picture's two seconds, a delay no key shortens.
double mid_crash(const LostCampaign& calm) {
  const Pixels blam = calm.s.picture("blam.vkd");
  const auto* crash =
      calm.s.first_shown([&](const SceneStage::Shown& x) { return x.pixels == blam; });
  return crash ? crash->at_s + 1 : -1;
}

// A second into the four seconds the last words stand.
double mid_closing_pause(const LostCampaign& calm) {
  const SceneStage::Shown* over = calm.game_over();
  const SceneStage::Shown* last_words = over - 1;
  return over->at_s - last_words->at_s > 3 ? last_words->at_s + 1 : -1;
}

double mid_game_over(const LostCampaign& calm) { return calm.game_over()->at_s + 1; }

// Keys typed at any moment of a disaster, one or several, never cut GAME OVER
// short and reach no menu: it stands its five seconds unless a key comes
// while it is on the screen.
TEST(GameOver, KeysTypedDuringTheDisasterNeverSkipIt) {
  const Moment moments[] = {{"an animation", mid_animation},
                            {"the crash", mid_crash},
                            {"the closing pause", mid_closing_pause},
                            {"GAME OVER itself", mid_game_over}};
  const std::vector<std::vector<std::uint8_t>> typings = {{' '}, {'\r', 27}, {0, scan::kUp, ' '}};
  for (int level = 1; level <= kLevels; ++level) {
    LostCampaign calm(level);
    calm.play();
    const SceneStage::Shown* calm_over = calm.game_over();
    ASSERT_NE(calm_over, nullptr) << "level " << level;
    EXPECT_NEAR(calm.s.ended_s - calm_over->at_s, kGameOverSeconds, kTickSlack_s);

    for (const Moment& m : moments) {
      const double key_s = m.at_s(calm);
      if (key_s < 0) continue;
      for (const auto& typed : typings) {
        SCOPED_TRACE("level " + std::to_string(level) + ", " + m.what + ", " +
                     std::to_string(typed.size()) + " key bytes");
        LostCampaign run(level);
        run.s.d.platform.type_at(key_s, typed);
        run.play();
        const SceneStage::Shown* over = run.game_over();
        if (over == nullptr) {
          ADD_FAILURE() << "GAME OVER was never on the screen";
          continue;
        }
        EXPECT_TRUE(run.s.game.Campaign.Ended);
        if (key_s > over->at_s) {
          EXPECT_NEAR(run.s.ended_s, key_s, 0.002);
        } else {
          EXPECT_NEAR(run.s.ended_s - over->at_s, kGameOverSeconds, kTickSlack_s);
          EXPECT_TRUE(run.s.d.device.key_buffer().empty()) << "no key is left for the menu";
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavek
