/*
 * Plays the two-player race through scripted keys and waits. Player 1 types a phrase for player 2
 * to guess, then the roles change, and the result depends on who solved and in how many counted
 * seconds. The helpers turn seconds into scripts and columns into expected rows, so that an
 * outcome is written as two times and two result lines. A finished race waits for a key on its
 * result screen, where the end of the script raises ProgramEnd; Esc in a round returns to the
 * caller with no result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "platform/headless/headless_platform.hpp"
#include "services/clock_watch.hpp"
#include "versus/versus.hpp"
#include "versus/versus_scene.hpp"

namespace tavek {
namespace {

using testing::band_shown;
using testing::cell_colour;
using testing::row_text;
using testing::text_row;
using testing::typing_prompt;
using testing::VersusScene;
namespace keys = testing::versus_keys;

// The round counts a second once 1.0 s has passed on a clock that moves in
// whole ticks of 1/18.2 s, so each counted second takes 19 ticks. Waiting
// half a counted second more than `seconds` of them lands safely inside
// the count.
std::string think_for(int seconds) {
  // For 2 seconds this waits 2.5 * 19 / 18.2, about 2.61 s: past the second count at 2.09 s and
  // short of the third at 3.13 s. A plain wait of 40 s would count only 38, as 40 * 18.2 / 19 is
  // about 38.3.
  std::ostringstream wait;
  wait << "wait " << (seconds + 0.5) * 19 / kTicksPerSecond << "\n";
  return wait.str();
}

// One match on "GO": the guesser solves it after `seconds`, or fails it.
std::string match(std::optional<int> seconds) {
  if (!seconds) return keys::kTypeGo + keys::kFail;
  return keys::kTypeGo + think_for(*seconds) + keys::kSolve;
}

// The column must be at least 1, because a negative count would turn into a huge unsigned length.
std::string at_column(int column, const std::string& text) {
  return std::string(column - 1, ' ') + text;
}

// The number brings its own blanks, as in " 12 ", so the full line has two on either side of it:
// "Time of:  12  Seconds".
std::string time_line(int column, const char* seconds) {
  return at_column(column, std::string("Time of: ") + seconds + " Seconds");
}

TEST(TimeAttack, TheResultForEveryOutcomeOfTheRace) {
  // player2 stands first because player 2 guesses in match 1; an empty value means the phrase was
  // not solved. The time line starts at column 6 when only player 1 solves and at column 10 in the
  // other won races. A tie leaves row 10 blank and puts its text on row 11.
  const struct {
    const char* what;
    std::optional<int> player2, player1;  // the guessers of matches 1 and 2
    std::string row10, row11;
  } cases[] = {
      {"only player 1 solves", std::nullopt, 12, at_column(13, "Player 1 You Win!"),
       time_line(6, " 12 ")},
      {"only player 2 solves", 40, std::nullopt, at_column(13, "Player 2 You Win!"),
       time_line(10, " 40 ")},
      {"both fail", std::nullopt, std::nullopt, "", at_column(13, "It's a tie!")},
      {"both solve, player 1 faster", 31, 25, at_column(13, "Player 1 You Win!"),
       time_line(10, " 25 ")},
      {"both solve, player 2 faster", 3, 9, at_column(13, "Player 2 You Win!"),
       time_line(10, " 3 ")},
      {"both solve in the same seconds", 7, 7, "", at_column(13, "It's a tie!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VersusScene scene(keys::kPlay + match(c.player2) + match(c.player1));
    EXPECT_THROW(run_two_player_time_attack(scene.game), ProgramEnd) << "the result waits";
    const Framebuffer& fb = scene.screen();
    EXPECT_EQ(row_text(fb, 10), c.row10);
    EXPECT_EQ(row_text(fb, 11), c.row11);
    if (!c.row10.empty()) {
      EXPECT_EQ(cell_colour(fb, 10, 13), 12);
    }
    // The index counts from 0 and the column from 1: a text after 12 blanks is found at 12 and
    // checked at column 13.
    EXPECT_EQ(cell_colour(fb, 11, static_cast<int>(c.row11.find_first_not_of(' ')) + 1), 12);
    EXPECT_TRUE(band_shown(fb));
  }
}

TEST(TimeAttack, PlayersTypeInTurnAndEachGuessesTheOthersPhrase) {
  // Each shot is taken just before the next input: the prompt before a phrase is typed, and the
  // hidden phrase before it is solved.
  VersusScene scene(keys::kPlay + "shot typist1.vkd\n" + keys::kTypeGo + "shot guess1.vkd\n" +
                    keys::kSolve + "shot typist2.vkd\n" + keys::kTypeGo + "shot guess2.vkd\n" +
                    keys::kSolve);
  EXPECT_THROW(run_two_player_time_attack(scene.game), ProgramEnd);
  EXPECT_EQ(text_row(scene.shot("typist1.vkd"), 1), typing_prompt(1));
  EXPECT_EQ(text_row(scene.shot("typist2.vkd"), 1), typing_prompt(2));
  for (const char* round : {"guess1.vkd", "guess2.vkd"}) {
    const Framebuffer fb = scene.shot(round);
    EXPECT_EQ(text_row(fb, 1), "--") << round;
    EXPECT_EQ(text_row(fb, 2), "Time Used =  0") << round;
  }
  EXPECT_EQ(scene.game.Versus.WinTally, (std::array<int, 3>{0, 1, 1}));
}

TEST(TimeAttack, APhraseWithNothingToGuessIsTypedAgainByTheSameTypist) {
  // Match 1 is solved in 5 seconds and match 2 fails, so player 2 wins only if the refused phrase
  // neither counted as a match nor passed the turn on.
  VersusScene scene(keys::kPlay + keys::kTypeNothing + "shot again.vkd\n" + match(5) +
                    "shot typist2.vkd\n" + match(std::nullopt));
  EXPECT_THROW(run_two_player_time_attack(scene.game), ProgramEnd);
  EXPECT_EQ(text_row(scene.shot("again.vkd"), 1), typing_prompt(1));
  EXPECT_EQ(text_row(scene.shot("typist2.vkd"), 1), typing_prompt(2));
  EXPECT_EQ(row_text(scene.screen(), 10), at_column(13, "Player 2 You Win!"));
  EXPECT_EQ(row_text(scene.screen(), 11), time_line(10, " 5 "));
}

// A race that follows another starts afresh: player 1 types, nobody has won
// yet, and a time from the earlier race is never shown.
TEST(TimeAttack, PlayAgainStartsWithPlayer1AndNoWins) {
  // The first race leaves 4 seconds for player 2 and 2 for player 1. In the second, player 2 fails
  // and player 1 needs 6, so a leftover 4 would beat the 6 and name the wrong winner.
  VersusScene scene(keys::kPlay + match(4) + match(2) + "key Enter\n" + keys::kPlay +
                    "shot again.vkd\n" + match(std::nullopt) + match(6));
  scene.game.Versus.CurrentPlayer = 2;  // as a round robin of one match leaves it
  EXPECT_THROW(run_two_player_time_attack(scene.game), ProgramEnd);
  EXPECT_EQ(text_row(scene.shot("again.vkd"), 1), typing_prompt(1));
  // Here the entry belongs to the guesser: player 1 solved the phrase of player 2, and entry 1 is
  // set. The round robin counts a solved phrase under its typist instead, so the same array has to
  // be read the other way round there.
  EXPECT_EQ(scene.game.Versus.WinTally, (std::array<int, 3>{0, 1, 0}));
  EXPECT_EQ(row_text(scene.screen(), 10), at_column(13, "Player 1 You Win!"));
  EXPECT_EQ(row_text(scene.screen(), 11), time_line(6, " 6 "));
}

TEST(TimeAttack, EscInARoundEndsTheModeWithoutAResult) {
  // The second case leaves after player 2 has solved match 1. Player 2 is ahead then, yet no
  // winner may be shown, because player 1 has not finished guessing.
  const struct {
    const char* what;
    std::string script;
  } cases[] = {
      {"in the first match", keys::kPlay + keys::kTypeGo + think_for(2) + keys::kLeave},
      {"in the second match", keys::kPlay + match(3) + keys::kTypeGo + keys::kLeave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VersusScene scene(c.script);
    run_two_player_time_attack(scene.game);
    EXPECT_TRUE(scene.d.platform.script_used_up());
    EXPECT_EQ(scene.game.RoundStatus, 3);
    EXPECT_EQ(scene.screen().at(0, 70), VersusScene::kBackgroundColour) << "no result band";
    EXPECT_EQ(text_row(scene.screen(), 1), "--");
  }
}

}  // namespace
}  // namespace tavek
