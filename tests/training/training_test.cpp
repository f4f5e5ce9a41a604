/*
 * Plays the untimed and the timed training mode from the mode menu to the way out, driven by a
 * script of keys and waits. Enter on the menu starts a round, Down and Enter leave the mode, and a
 * script that runs out while a key is awaited ends in ProgramEnd. A round reports through
 * RoundStatus and RoundResult, and the timed mode passes the SecondsUsed of a won round on to the
 * score table. The last test leaves the menu out and plays the shipped phrases directly.
 */
#include "training/training.hpp"

#include <gtest/gtest.h>

#include "game/text_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "rounds/character_classes.hpp"
#include "rounds/play_round.hpp"
#include "rounds/round_phrase.hpp"
#include "services/errors.hpp"
#include "training/training_scene.hpp"

namespace tavek {
namespace {

using testing::cell_text;
using testing::describe;
using testing::TrainingScene;

// The mode menu shows "Play" on row 12; rounds draw over a fresh background.
bool mode_menu_shown(const TrainingScene& scene) {
  return cell_text(scene.screen(), 12, 15, 4) == "Play" &&
         cell_text(scene.screen(), 9, 13, 13) == "Training Mode";
}

TEST(Training, PlaysRoundsOnTheTrainingPhrasesUntilBackToMM) {
  // Only the phrases 300 to 399 hold "A"; the key a wins a round on them.
  std::string script;
  for (int round = 0; round < 20; ++round) script += "key Enter\nkey a\nkey x\n";
  TrainingScene scene(script + "key Down\nkey Enter\n");
  run_training(scene.game);
  EXPECT_EQ(scene.game.RoundResult, "Win");
  EXPECT_EQ(scene.game.RoundStatus, 0);
  EXPECT_TRUE(scene.d.platform.script_used_up());
  EXPECT_TRUE(mode_menu_shown(scene));
}

TEST(Training, EscInARoundBringsTheMenuBack) {
  TrainingScene scene("key Enter\nkey Esc\nkey Down\nkey Enter\n");
  // Set beforehand to show that a round left with Esc does not touch RoundResult. The value can be
  // left over from an earlier round; RoundStatus 3 marks the exit.
  scene.game.RoundResult = "Lose";
  run_training(scene.game);
  EXPECT_EQ(scene.game.RoundStatus, 3);
  EXPECT_EQ(scene.game.RoundResult, "Lose");
  EXPECT_TRUE(mode_menu_shown(scene));
}

TEST(Training, TheRoundStartsFromAFreshBackground) {
  // The script stops once the round has begun, so the exception leaves the first screen of the
  // round in place to be inspected.
  TrainingScene scene("key Enter\n");
  EXPECT_THROW(run_training(scene.game), ProgramEnd);
  EXPECT_EQ(cell_text(scene.screen(), 1, 1, 1), "-") << "the phrase A, hidden";
  EXPECT_FALSE(mode_menu_shown(scene));
  EXPECT_EQ(scene.screen().at(85, 60), 3) << "no menu box under the round";
}

TEST(Training, EscInTheMenuEndsTheProgram) {
  for (void (*mode)(Game&) : {run_training, run_timed_training}) {
    // Down and Enter would leave the menu the normal way. They must remain unread, which shows
    // that Esc alone ended the program.
    TrainingScene scene("key Esc\nkey Down\nkey Enter\n");
    EXPECT_THROW(mode(scene.game), ProgramEnd);
    EXPECT_FALSE(scene.d.platform.script_used_up());
  }
}

TEST(TimedTraining, AWonRoundGoesIntoTheTable) {
  TrainingScene scene(
      "key Enter\nwait 2.5\nkey a\nkey x\ntext ME\nkey Enter\nkey Down\nkey Enter\n");
  run_timed_training(scene.game);
  // The wait of 2.5 s covers two counted seconds, and 2 ranks ahead of the first time, 10, so the
  // old entry 1 is expected at place 2.
  EXPECT_EQ(scene.game.SecondsUsed, 2);
  EXPECT_EQ(describe(scene.game.ScoreTable[1]), "{2, \"ME\"}");
  EXPECT_EQ(describe(scene.game.ScoreTable[2]), "{10, \"AAA\"}");
  EXPECT_EQ(describe(testing::read_score_text(scene.score_file())),
            describe(scene.game.ScoreTable));
  EXPECT_TRUE(mode_menu_shown(scene));
}

TEST(TimedTraining, RoundsThatAreNotWonNeverReachTheTable) {
  // The lost round types six letters that are not in the phrase, b to g, one for each of the six
  // tries; x then dismisses the result. The phrase 123 needs no round keys, as the menu comes back
  // by itself.
  const struct {
    std::string what;
    std::string phrase;
    std::string round_keys;
  } cases[] = {
      {"left with Esc after an earlier win", "A", "wait 1.5\nkey Esc\n"},
      {"lost", "A", "text bcdefg\nkey x\n"},
      {"nothing to guess after an earlier win", "123", ""},
  };
  for (const auto& c : cases) {
    TrainingScene scene("key Enter\n" + c.round_keys + "key Down\nkey Enter\n", c.phrase);
    // A win left over from earlier, which Esc does not overwrite, so the mode cannot go by
    // RoundResult alone.
    scene.game.RoundResult = "Win";
    const std::string table_before = describe(scene.game.ScoreTable);
    const std::string file_before = scene.score_file();
    run_timed_training(scene.game);
    EXPECT_EQ(describe(scene.game.ScoreTable), table_before) << c.what;
    EXPECT_EQ(scene.score_file(), file_before) << c.what;
    EXPECT_TRUE(scene.d.platform.script_used_up()) << c.what;
    EXPECT_TRUE(mode_menu_shown(scene)) << c.what;
  }
}

TEST(TimedTraining, AWinThatMakesNoPlaceShowsTheTableForTwoSeconds) {
  TrainingScene scene("key Enter\nwait 1.2\nkey a\nkey x\nkey Down\nkey Enter\n");
  // With every time at 0, a win after one counted second finds no equal or larger entry and gets
  // no place.
  for (int k = 1; k <= kScoreEntries; ++k) scene.game.ScoreTable[k].time = 0;
  const double before_s = scene.d.platform.monotonic_s();
  run_timed_training(scene.game);
  EXPECT_EQ(scene.game.SecondsUsed, 1);
  EXPECT_GE(scene.d.platform.monotonic_s() - before_s, 1.2 + 2.0);
  EXPECT_EQ(scene.game.ScoreTable[1].name, "AAA");
}

// Every phrase that training can draw from the shipped phrase file is won by
// typing its letters, each once.
TEST(Training, EveryShippedTrainingPhraseCanBeWon) {
  TextFile file(GameFolder(std::string(TAVEK_SOURCE_DIR) + "/data"), "Text.VKD");
  std::array<std::string, kPhraseLines + 1> lines;
  for (int k = 1; k <= kPhraseLines; ++k) lines[k] = file.read_line();
  for (int k = 300; k <= 399; ++k) {
    std::string letters;
    for (char c : upper_case(lines[k])) {
      // Repeats and characters that are not letter keys are left out: BANANA would be typed as
      // BAN.
      if (is_one_of(std::string(1, c), kLetterKeys) && letters.find(c) == std::string::npos) {
        letters += c;
      }
    }
    TrainingScene scene("text " + letters + "\nkey Enter\n");
    // The phrase is loaded directly rather than drawn, so that each of the 100 lines is played.
    load_round_phrase(scene.game, lines[k]);
    play_round(scene.game, kTrainingRows);
    EXPECT_EQ(scene.game.RoundResult, "Win") << "line " << k << ": " << lines[k];
    // Six is the full number of tries, so no typed letter counted as a miss.
    EXPECT_EQ(scene.game.Round.TriesLeft, 6) << "line " << k;
  }
}

}  // namespace
}  // namespace tavek
