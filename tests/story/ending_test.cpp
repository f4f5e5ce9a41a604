#include "story/ending.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/campaign_stage.hpp"

namespace tavek {
namespace {

using testing::CampaignKeys;
using testing::CampaignStage;

// The beam and the blast step once a displayed frame, with the second's
// pause between them; the hero's words then stay for four seconds.
TEST(Ending, TheBeamAndTheBlastStepOnceAFrame) {
  CampaignStage stage(story_difficulty::kEasy, CampaignKeys().wait(10).press("1").script());
  std::vector<double> frame_times;
  int frames = 0;
  double words_at = -1;
  stage.d.platform.on_tick([&](double now_s) {
    if (stage.d.platform.frames_waited() != frames) {
      frames = stage.d.platform.frames_waited();
      frame_times.push_back(now_s);
    }
    if (words_at < 0 && testing::cell_text(stage.d.device.screen(), 22, 1, 5) == "TAVEK") {
      words_at = now_s;
    }
  });
  play_ending(stage.game);
  const double ended_at = stage.d.platform.monotonic_s();

  // Runs of frames one frame apart.
  std::vector<int> runs;
  std::vector<double> gaps_s;
  for (std::size_t i = 0; i < frame_times.size(); ++i) {
    const bool joined = i > 0 && frame_times[i] - frame_times[i - 1] < 1.5 / 70;
    if (joined) {
      ++runs.back();
    } else {
      if (i > 0) gaps_s.push_back(frame_times[i] - frame_times[i - 1]);
      runs.push_back(1);
    }
  }
  EXPECT_EQ(runs, (std::vector<int>{116, 48}));
  ASSERT_EQ(gaps_s.size(), 1u);
  EXPECT_NEAR(gaps_s[0], 1.0, 1 / 18.2 + 1.0 / 70);
  EXPECT_NEAR(ended_at - words_at, 4.0, 1 / 18.2 + 0.002);
  EXPECT_FALSE(stage.d.platform.script_used_up()) << "no key was taken";

  const Framebuffer& fb = stage.d.device.screen();
  EXPECT_EQ(testing::cell_text(fb, 22, 1, 30), "TAVEK: I have saved the earth!");
  EXPECT_EQ(testing::cell_colour(fb, 22, 1), 14);
  // The beam's dark line from the pocket beam's muzzle to where the blast covers it.
  for (int x = 75; x < 147; ++x) ASSERT_EQ(fb.at(x, 130), 4) << x;
  EXPECT_EQ(fb.at(200 + 53, 120), 42) << "the outer ring of the blast";
}

// The key ends the pause and nothing more: it is not left for the last
// story pages to read. The game looks for it only once the words have stood
// a quarter second, so the script's wait starts then; keys typed during the
// beam and the blast, or as the words come up, never end the pause.
TEST(Ending, OnlyAKeyWhileTheWordsStandEndsThePauseAndIsUsedUp) {
  constexpr double kGlance_s = 0.25;
  CampaignStage stage(story_difficulty::kEasy, CampaignKeys().wait(2).press("Q").script());
  double words_at = -1;
  stage.d.platform.on_tick([&](double now_s) {
    if (words_at < 0 && testing::cell_text(stage.d.device.screen(), 22, 1, 5) == "TAVEK") {
      words_at = now_s;
    }
  });
  stage.d.platform.type_at(1.0, {'b'});  // during the beam
  stage.d.platform.type_at(3.5, {'x'});  // during the blast
  play_ending(stage.game);
  const double hurried_s = stage.d.platform.monotonic_s() - words_at;
  EXPECT_GE(hurried_s, 2 + kGlance_s);
  EXPECT_LE(hurried_s, 2 + kGlance_s + 1 / 18.2 + 0.002);
  EXPECT_TRUE(stage.d.platform.script_used_up());
  EXPECT_TRUE(stage.d.device.key_buffer().empty());

  CampaignStage typed_ahead(story_difficulty::kEasy, CampaignKeys().wait(10).press("1").script());
  words_at = -1;
  typed_ahead.d.platform.on_tick([&](double now_s) {
    if (words_at < 0 && testing::cell_text(typed_ahead.d.device.screen(), 22, 1, 5) == "TAVEK") {
      words_at = now_s;
      typed_ahead.d.platform.type_at(now_s + 0.1, {' '});
    }
  });
  typed_ahead.d.platform.type_at(1.0, {'b'});
  play_ending(typed_ahead.game);
  EXPECT_NEAR(typed_ahead.d.platform.monotonic_s() - words_at, 4.0, 1 / 18.2 + 0.002);
  EXPECT_TRUE(typed_ahead.d.device.key_buffer().empty());
}

}  // namespace
}  // namespace tavek
