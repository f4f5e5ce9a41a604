/*
 * Plays the round robin for two players through scripted keys: the number of matches is chosen,
 * then in each match one player types a phrase and the other guesses it, with the typist changing
 * from match to match. Solved matches are added up in WinTally, and comparing its two player
 * entries picks the text of the result screen. That screen waits for a key, so a script that ends
 * there makes run_round_robin throw ProgramEnd with the final screen still readable. Esc in a
 * round makes it return instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "versus/match_count.hpp"
#include "versus/versus.hpp"
#include "versus/versus_scene.hpp"

namespace tavek {
namespace {

using testing::band_shown;
using testing::cell_colour;
using testing::cell_text;
using testing::row_text;
using testing::text_row;
using testing::typing_prompt;
using testing::VersusScene;
namespace keys = testing::versus_keys;

// The mode menu's Play, then the number of matches.
std::string start_matches(int count) { return keys::kPlay + "key " + std::to_string(count) + "\n"; }

// One match on "GO", solved by the guesser or not.
std::string match(bool solved) { return keys::kTypeGo + (solved ? keys::kSolve : keys::kFail); }

TEST(RoundRobin, TheMatchCountTakesOnlyTheDigitsOneToEight) {
  // The five keys before the shot are refused, Esc included, so the shot catches the question
  // still waiting. The 8 after it is the first key taken.
  std::string script =
      keys::kPlay + "key 0\nkey 9\nkey x\nkey Up\nkey Esc\nshot count.vkd\nkey 8\n";
  for (int k = 0; k < 8; ++k) script += match(true);
  VersusScene scene(script);
  EXPECT_THROW(run_round_robin(scene.game), ProgramEnd) << "the result waits for a key";
  EXPECT_TRUE(scene.d.platform.script_used_up());
  EXPECT_EQ(scene.game.Versus.MatchCount, 8);
  // The players take turns at typing, so eight solved matches give four to each. Entry 0 stays 0;
  // the players use entries 1 and 2.
  EXPECT_EQ(scene.game.Versus.WinTally, (std::array<int, 3>{0, 4, 4})) << "eight matches";
  EXPECT_EQ(row_text(scene.screen(), 11), std::string(14, ' ') + "It's a tie!");

  const Framebuffer count = scene.shot("count.vkd");
  EXPECT_EQ(cell_text(count, 10, 12, 13), "# Of Matches?");
  EXPECT_EQ(cell_text(count, 11, 17, 5), "1 - 8");
  EXPECT_EQ(cell_colour(count, 10, 12), 13);
  EXPECT_EQ(cell_colour(count, 11, 17), 13);
  EXPECT_EQ(row_text(count, 11), std::string(16, ' ') + "1 - 8") << "no key echoed";
  EXPECT_TRUE(band_shown(count));
  EXPECT_EQ(cell_text(count, 14, 15, 10), std::string(10, ' ')) << "the menu box emptied";
  EXPECT_EQ(count.at(100, 60), 0);
  EXPECT_EQ(count.at(80, 60), 1) << "its frame kept";

  // Only the typed letters, the found letters and the result boxes sound:
  // the refused keys make none.
  int typed_or_found = 0, result_boxes = 0;
  for (const ToneRecord& tone : scene.d.platform.tones()) {
    typed_or_found += tone.frequency_hz == 500;
    result_boxes += tone.frequency_hz == 600;
  }
  // Each match sounds two typed and two found letters of GO, 4 tones at 500 Hz, and one result box
  // at 600 Hz. That makes 5 a match and 40 in all, which leaves no tone for the final result
  // screen either.
  EXPECT_EQ(typed_or_found, 8 * 4);
  EXPECT_EQ(result_boxes, 8);
  EXPECT_EQ(scene.d.platform.tones().size(), 8u * 5);
}

TEST(RoundRobin, TheResultNamesWhoseGuessesWonMore) {
  // The tally is kept under the typist, not the guesser. With true, false, true, true, matches 1
  // and 3 add 2 to entry 1 and match 4 adds 1 to entry 2, so player 2, who guessed the phrases of
  // player 1, wins 2 to 1.
  const struct {
    const char* what;
    std::vector<bool> solved;  // match by match; player 1 types the first
    int tally1, tally2;
    int column;
    const char* text;
  } cases[] = {
      {"one match, solved", {true}, 1, 0, 13, "Player 2 You Win!"},
      {"one match, failed", {false}, 0, 0, 15, "It's a tie!"},
      {"player 1 solves the only phrase solved", {false, true}, 0, 1, 13, "Player 1 You Win!"},
      {"four matches, 2 to 1", {true, false, true, true}, 2, 1, 13, "Player 2 You Win!"},
      {"three matches, 1 to 1", {true, true, false}, 1, 1, 15, "It's a tie!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The count goes in as a single digit key, so a case can have one to eight matches.
    std::string script = start_matches(static_cast<int>(c.solved.size()));
    for (bool solved : c.solved) script += match(solved);
    VersusScene scene(script);
    EXPECT_THROW(run_round_robin(scene.game), ProgramEnd) << "the result waits for a key";
    EXPECT_EQ(scene.game.Versus.WinTally[1], c.tally1);
    EXPECT_EQ(scene.game.Versus.WinTally[2], c.tally2);
    const Framebuffer& fb = scene.screen();
    // Screen columns count from 1, so text at column 13 has 12 blanks before it.
    EXPECT_EQ(row_text(fb, 11), std::string(c.column - 1, ' ') + c.text);
    EXPECT_EQ(cell_colour(fb, 11, c.column), 15);
    EXPECT_EQ(row_text(fb, 10), "");
    EXPECT_TRUE(band_shown(fb));
  }
}

// The typist is set once, on the way into the mode; the tallies every time
// the mode menu is drawn.
TEST(RoundRobin, AfterAnOddCountTheNextRoundRobinStartsWithPlayer2) {
  for (int matches : {1, 2, 3}) {
    SCOPED_TRACE(matches);
    std::string script = start_matches(matches);
    for (int k = 0; k < matches; ++k) script += match(true);
    // Enter dismisses the result and leads back to the mode menu, and the second start stops at
    // the typing prompt. After three matches, typed by players 1, 2 and 1, the prompt names player
    // 2; after two it names player 1.
    VersusScene scene(script + "key Enter\n" + start_matches(1));
    EXPECT_THROW(run_round_robin(scene.game), ProgramEnd);
    EXPECT_EQ(text_row(scene.screen(), 1), typing_prompt(matches % 2 == 1 ? 2 : 1));
    EXPECT_EQ(scene.game.Versus.WinTally, (std::array<int, 3>{}));
  }
}

TEST(RoundRobin, APhraseWithNothingToGuessIsTypedAgainForTheSameMatch) {
  // The count is 1, so a refused phrase that used up a match would end the round robin before GO
  // was typed. Two such phrases in a row must both lead back to the prompt of player 1.
  VersusScene scene(start_matches(1) + keys::kTypeNothing + "shot again1.vkd\n" +
                    "text 4-2 ?\nkey Enter\nshot again2.vkd\n" + match(true));
  EXPECT_THROW(run_round_robin(scene.game), ProgramEnd);
  for (const char* shot : {"again1.vkd", "again2.vkd"}) {
    const Framebuffer fb = scene.shot(shot);
    EXPECT_EQ(text_row(fb, 1), typing_prompt(1)) << shot;
    EXPECT_EQ(row_text(fb, 11), "") << shot << ": the earlier phrase is gone";
  }
  EXPECT_EQ(row_text(scene.screen(), 11), std::string(12, ' ') + "Player 2 You Win!")
      << "the one match was played";
}

TEST(RoundRobin, EscInARoundEndsTheModeWithoutAResult) {
  // Three matches are asked for and Esc comes in the second, so the win already tallied must not
  // lead to a result and the third match must not start. The call returns normally here, without
  // ProgramEnd.
  VersusScene scene(start_matches(3) + match(true) + keys::kTypeGo + keys::kLeave);
  run_round_robin(scene.game);
  EXPECT_TRUE(scene.d.platform.script_used_up());
  EXPECT_EQ(scene.game.RoundStatus, 3);
  EXPECT_EQ(scene.screen().at(0, 70), VersusScene::kBackgroundColour) << "no result band";
  // The two hidden letters of GO are still on the screen when the mode returns.
  EXPECT_EQ(text_row(scene.screen(), 1), "--");
}

}  // namespace
}  // namespace tavek
