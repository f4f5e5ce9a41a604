/*
 * Plays rounds with the seconds counter running, on a headless clock moved by waits in the key
 * script. The helper loads the phrase and starts the timed round without catching ProgramEnd, so
 * each script or phrase must bring its round to an end. The tests then read SecondsUsed and the
 * screen, and compare key handling with the untimed round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_platform.hpp"
#include "rounds/play_round.hpp"
#include "rounds/round_phrase.hpp"
#include "rounds/round_scene.hpp"
#include "services/errors.hpp"

namespace tavek {
namespace {

using testing::RoundScene;
using testing::Tones;

void play_timed(RoundScene& scene, const std::string& phrase) {
  load_round_phrase(scene.game, phrase);
  play_timed_round(scene.game, kTimedRows);
}

TEST(TimedRound, StartsAtZero) {
  RoundScene scene("key Esc\n");
  // A left-over count shows that the round resets the counter itself.
  scene.game.SecondsUsed = 99;
  play_timed(scene, "GO");
  EXPECT_EQ(scene.row(2), "Time Used =  0");
  EXPECT_EQ(scene.colour_at(2, 1), 44);
  EXPECT_EQ(scene.left_text(17), "Tries left =  6");
  EXPECT_EQ(scene.row(1), "--");
}

TEST(TimedRound, CountsAboutOnceASecondWhileNoKeyIsPressed) {
  RoundScene scene("wait 5.5\nkey Esc\n");
  std::vector<std::pair<double, int>> samples;
  // The hook has to be set before the round starts, since play_timed returns only when the round
  // is over.
  scene.d.platform.on_tick(
      [&](double now_s) { samples.emplace_back(now_s, scene.game.SecondsUsed); });
  play_timed(scene, "GO");
  EXPECT_EQ(scene.game.RoundStatus, 3);
  EXPECT_EQ(scene.game.SecondsUsed, 5) << "Esc keeps the count";
  EXPECT_EQ(scene.row(2), "Time Used =  5");
  EXPECT_EQ(scene.game.Round.TriesLeft, 6);
  EXPECT_EQ(scene.game.Round.PressedLetters, "");
  EXPECT_TRUE(scene.tones().empty());
  // Each second is measured from a fresh clock reading, and the clock moves in
  // ticks of 1/18.2 s, so a counted second lasts one second and at most a
  // tick more.
  std::vector<double> counted_at;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i].second != samples[i - 1].second) {
      EXPECT_EQ(samples[i].second, samples[i - 1].second + 1);
      counted_at.push_back(samples[i].first);
    }
  }
  // With steps of 1 to about 1.065 seconds, five counts are done by about 5.33 seconds and a sixth
  // needs at least 6, so a 5.5 second wait gives exactly five.
  ASSERT_EQ(counted_at.size(), 5u);
  double previous_s = 0.0;
  for (double at_s : counted_at) {
    EXPECT_GE(at_s - previous_s, 1.0);
    EXPECT_LT(at_s - previous_s, 1.0 + 1.0 / kTicksPerSecond + 0.01);
    previous_s = at_s;
  }
}

TEST(TimedRound, NothingToGuessCountsNothing) {
  RoundScene scene("key a\n");
  scene.game.SecondsUsed = 17;
  play_timed(scene, "12 34");
  EXPECT_EQ(scene.game.RoundStatus, 2);
  // The old 17 is cleared even though the round ends before its time line is drawn.
  EXPECT_EQ(scene.game.SecondsUsed, 0);
  EXPECT_EQ(scene.row(2), "");
}

TEST(TimedRound, CursorAndFunctionKeysAreIgnoredEntirely) {
  // Up and Down carry the scan codes of "H" and "P", which the phrase holds.
  RoundScene scene("key Up\nkey Down\nkey Left\nkey F1\nkey Del\nkey 5\nkey Esc\n");
  play_timed(scene, "HP");
  EXPECT_EQ(scene.row(1), "--");
  EXPECT_EQ(scene.game.Round.TriesLeft, 6);
  EXPECT_EQ(scene.game.Round.PressedLetters, "");
  EXPECT_TRUE(scene.tones().empty());
}

TEST(TimedRound, JudgesLettersAsTheUntimedRoundAndStopsCountingWhenDecided) {
  RoundScene scene("wait 2.5\nkey x\nkey g\nkey o\nwait 3\nkey Enter\n");
  play_timed(scene, "GO");
  EXPECT_EQ(scene.game.RoundStatus, 0);
  EXPECT_EQ(scene.game.RoundResult, "Win");
  // The wait of 2.5 seconds gives two counts. Had the 3 seconds before Enter been counted as well,
  // the value would be about 5.
  EXPECT_EQ(scene.game.SecondsUsed, 2) << "the result box is not counted";
  EXPECT_EQ(scene.left_text(17), "Tries left =  5");
  EXPECT_EQ(scene.left_text(19), "xg");
  EXPECT_EQ(scene.colour_at(19, 1), 4);
  EXPECT_EQ(scene.colour_at(19, 2), 12);
  EXPECT_EQ(scene.tones(), (Tones{{200, 1}, {500, 1}, {500, 1}, {600, 4}}));
}

TEST(TimedRound, GoesOnCountingAcrossMidnight) {
  // The clock starts 1.7 seconds before midnight (86400), so the time of day falls back to zero
  // within the wait. The count must still reach 4 in 4.5 seconds.
  RoundScene scene("wait 4.5\nkey Esc\n", 86398.3);
  play_timed(scene, "GO");
  EXPECT_EQ(scene.game.SecondsUsed, 4);
}

}  // namespace
}  // namespace tavek
