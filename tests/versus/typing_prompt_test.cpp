/*
 * Checks the prompt where one player types the phrase for the other: its text and colours, the
 * limit of 40 characters, and that the phrase leaves no trace on the round screen. Two tests call
 * show_typing_prompt directly and read the stored phrase back; the third goes through the play
 * mode's menu and stops in the round when the script runs out.
 */
#include "versus/typing_prompt.hpp"

#include <gtest/gtest.h>

#include "rounds/play_round.hpp"
#include "rounds/round_phrase.hpp"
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

TEST(TypingPrompt, NamesThePlayerAndEchoesThePhraseInTheBand) {
  for (int player : {1, 2}) {
    VersusScene scene("text Hi there\nshot typing.vkd\nkey Enter\n");
    scene.game.Versus.CurrentPlayer = player;
    show_typing_prompt(scene.game);
    const Framebuffer typing = scene.shot("typing.vkd");
    EXPECT_EQ(text_row(typing, 1), typing_prompt(player));
    EXPECT_EQ(cell_colour(typing, 1, 1), 10);
    EXPECT_EQ(cell_text(typing, 1, 7, 3), " " + std::to_string(player) + " ");
    EXPECT_TRUE(band_shown(typing));
    EXPECT_EQ(row_text(typing, 11), "Hi there");
    EXPECT_EQ(cell_colour(typing, 11, 1), 10);
    EXPECT_EQ(round_phrase_text(scene.game, kMaxPhraseLength), "Hi there");
  }
}

TEST(TypingPrompt, TakesFortyCharactersAtMost) {
  const std::string forty = "THE QUICK BROWN FOX JUMPS OVER THE LAZY ";
  // The first 40 characters fill the row, then D, O and G overwrite column 40 in turn and only the
  // G stays.
  VersusScene scene("text " + forty + "DOG\nshot typing.vkd\nkey Enter\n");
  show_typing_prompt(scene.game);
  // Keys past the last column land on it again.
  const std::string shown = forty.substr(0, 39) + "G";
  EXPECT_EQ(row_text(scene.shot("typing.vkd"), 11), shown);
  // Asking for one character over the limit would expose a 41st that had been stored.
  EXPECT_EQ(round_phrase_text(scene.game, kMaxPhraseLength + 1), shown);
}

// The guesser must not see the phrase: the picture covers it, the prompt and
// the band before the round draws its screen.
TEST(TypingPrompt, NothingOfThePhraseSurvivesOntoTheRoundScreen) {
  // Forty characters fill the row, so the loop below reaches its full width.
  const std::string phrase = "WHO SAW MY KEYS AND WALLET IN THE BARN X";
  ASSERT_EQ(phrase.size(), 40u);
  VersusScene scene(keys::kPlay + "text " + phrase + "\nkey Enter\nshot round.vkd\n");
  EXPECT_THROW(run_two_player_play(scene.game), ProgramEnd);
  const Framebuffer round = scene.shot("round.vkd");
  for (int column = 1; column <= 40; ++column) {
    const char typed = phrase[column - 1];
    // A blank cell is right where a space was typed, so comparing it would fail.
    if (typed == ' ') continue;
    EXPECT_NE(cell_text(round, 11, column, 1), std::string(1, typed)) << "column " << column;
  }
  EXPECT_EQ(text_row(round, 1), "--- --- -- ---- --- ------ -- --- ---- -");
  EXPECT_EQ(round.at(0, 70), VersusScene::kBackgroundColour);
  EXPECT_EQ(round.at(0, 100), VersusScene::kBackgroundColour);
  EXPECT_EQ(round.at(0, 84), VersusScene::kBackgroundColour);
  EXPECT_EQ(row_text(round, 17).substr(0, 15), "Tries left =  6");
}

}  // namespace
}  // namespace tavek
