/*
 * Checks how a phrase is stored one character a cell from cell 1 with an end marker behind it, how
 * a random phrase is picked, and how the result box waits. Loading writes the cells, and the
 * length and text readers stop at the marker. Picking copies a random PhraseList entry into the
 * same cells.
 */
#include "rounds/round_phrase.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/headless/headless_platform.hpp"
#include "rounds/round_result.hpp"
#include "rounds/round_scene.hpp"
#include "services/errors.hpp"

namespace tavek {
namespace {

using testing::RoundScene;

TEST(RoundPhrase, HoldsOneCharacterACellAndTheEndMarker) {
  const struct {
    // Text beyond 40 characters is cut: 55 letters leave 40 in cells 1 to 40 and the marker in
    // cell 41.
    std::string text;
    int length;
  } cases[] = {{"", 0}, {"Go", 2}, {std::string(40, 'x'), 40}, {std::string(55, 'y'), 40}};
  for (const auto& c : cases) {
    RoundScene scene;
    load_round_phrase(scene.game, c.text);
    EXPECT_EQ(round_phrase_length(scene.game), c.length) << c.text;
    EXPECT_EQ(scene.game.RoundPhrase[c.length + 1], kEndMarker) << c.text;
    EXPECT_EQ(round_phrase_text(scene.game, 41), c.text.substr(0, 40));
    EXPECT_EQ(scene.game.RoundPhrase[0], "") << "cell 0 is never written";
  }
}

TEST(RoundPhrase, AShorterPhraseLeavesTheOldTailUnread) {
  RoundScene scene;
  load_round_phrase(scene.game, "ABCDEF");
  load_round_phrase(scene.game, "xy");
  // "xy" fills cells 1 and 2 and puts the marker in cell 3, so the old D in cell 4 survives but is
  // never reached.
  EXPECT_EQ(scene.game.RoundPhrase[4], "D");
  EXPECT_EQ(round_phrase_length(scene.game), 2);
  EXPECT_EQ(round_phrase_text(scene.game, 41), "xy");
}

TEST(RoundPhrase, AStoreWithoutEndMarkerHoldsNoPhrase) {
  RoundScene scene;
  EXPECT_EQ(round_phrase_length(scene.game), 0);
}

TEST(PickPhrase, DrawsEveryNumberOfTheWindowAndNothingElse) {
  RoundScene scene;
  // Every entry holds its own number, so the drawn text tells which line was picked.
  for (int k = 1; k <= kPhraseLines; ++k) scene.game.PhraseList[k] = std::to_string(k);
  scene.game.device.seed_random(7);
  std::set<int> drawn;
  for (int i = 0; i < 3000; ++i) {
    pick_phrase(scene.game, 100, 300);
    drawn.insert(std::stoi(round_phrase_text(scene.game, 41)));
  }
  // The window of 100 starting at 300 ends at 399. In 3000 draws a missed number is very unlikely,
  // and the fixed seed keeps the outcome repeatable.
  EXPECT_EQ(drawn.size(), 100u);
  EXPECT_EQ(*drawn.begin(), 300);
  EXPECT_EQ(*drawn.rbegin(), 399);
}

TEST(ShowRoundResult, ShowsTheResultAndWaitsForAKeyWithOrWithoutSound) {
  for (const std::string sound : {"On", "Off"}) {
    RoundScene scene("wait 1\nkey Up\n");
    scene.game.SoundSetting = sound;
    scene.game.RoundResult = "Lose";
    show_round_result(scene.game);
    EXPECT_EQ(testing::cell_text(scene.screen(), 11, 16, 8), "You Lose");
    EXPECT_GE(scene.d.platform.monotonic_s(), 1.0) << "waits for the key";
    // Up arrives as two characters. A left-over second one would be taken as the next key press.
    EXPECT_TRUE(scene.d.device.key_buffer().empty()) << "a cursor key is taken whole";
    EXPECT_EQ(scene.tones().size(), sound == "On" ? 1u : 0u);
  }
}

}  // namespace
}  // namespace tavek
