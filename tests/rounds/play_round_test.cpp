/*
 * Plays whole or partial untimed rounds from key scripts and checks the screen, the tones and the
 * round's fields in the game object. The phrase must be loaded before the round starts, which the
 * play helper does before it turns ProgramEnd into a false result. A false result therefore means
 * the round was still open, and its state can be read from the scene. The gallows is checked by
 * drawing the expected stages into a second scene and comparing pixels.
 */
#include "rounds/play_round.hpp"

#include <gtest/gtest.h>

#include "rounds/gallows.hpp"
#include "rounds/round_phrase.hpp"
#include "rounds/round_scene.hpp"
#include "services/errors.hpp"

namespace tavek {
namespace {

using testing::RoundScene;
using testing::Tones;

// Each pair is a frequency and a length in ticks, the form in which RoundScene reports tones. This
// one sounds when a letter is uncovered.
const std::pair<double, double> kFound{500, 1};
const std::pair<double, double> kWrong{200, 1};
// Sounds once with the result box, after the tone of the deciding letter.
const std::pair<double, double> kResult{600, 4};

// Plays an untimed round on the standard rows until the script runs out.
// Returns false when the round was still waiting for a key at that point.
bool play(RoundScene& scene, const std::string& phrase) {
  load_round_phrase(scene.game, phrase);
  try {
    play_round(scene.game, kTrainingRows);
  } catch (const ProgramEnd&) {
    // The exception unwinds only to here, so the scene keeps the screen and round fields as they
    // were at the unanswered key request.
    return false;
  }
  return true;
}

// The gallows box of the screen against one drawn by the given stages alone.
// Its left edge is left out, since the result box ends on it.
::testing::AssertionResult picture_is(const RoundScene& scene, std::initializer_list<int> stages) {
  // Starts with an empty script and no background, so the reference holds nothing but the
  // requested stages. Pixels that the round draws elsewhere stay out of the comparison through the
  // loop bounds.
  RoundScene reference;
  for (int stage : stages) draw_gallows_stage(reference.game, stage);
  for (int y = 50; y <= 155; ++y) {
    for (int x = 201; x <= 290; ++x) {
      if (scene.screen().at(x, y) != reference.screen().at(x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PlayRound, FirstLetterOfGoIsShownAsStoredAndListed) {
  RoundScene scene("key g\n");
  EXPECT_FALSE(play(scene, "GO"));
  // The typed g is lower case but the phrase shows its own stored G, while the pressed list below
  // keeps the letter as typed.
  EXPECT_EQ(scene.row(1), "G-");
  EXPECT_EQ(scene.colour_at(1, 1), 1);
  EXPECT_EQ(scene.colour_at(1, 2), 1);
  EXPECT_EQ(scene.left_text(17), "Tries left =  6");
  EXPECT_EQ(scene.colour_at(17, 1), 10);
  EXPECT_EQ(scene.left_text(18), "Pressed Letters:");
  EXPECT_EQ(scene.colour_at(18, 1), 12);
  EXPECT_EQ(scene.left_text(19), "g");
  EXPECT_EQ(scene.colour_at(19, 1), 12) << "a letter that was found";
  EXPECT_EQ(scene.game.Round.HiddenLeft, 1);
  EXPECT_EQ(scene.tones(), Tones{kFound});
}

TEST(PlayRound, TheWinningLetterIsNeverListedAndTheBoxWaitsForAKey) {
  RoundScene scene("text go\nkey x\n");
  // Starting from the opposite word shows that the round itself writes the result.
  scene.game.RoundResult = "Lose";
  ASSERT_TRUE(play(scene, "GO"));
  EXPECT_EQ(scene.game.RoundStatus, 0);
  EXPECT_EQ(scene.game.RoundResult, "Win");
  EXPECT_EQ(scene.row(1), "GO");
  // The o that completes the word decides the round before it is added to the list, so only g
  // appears.
  EXPECT_EQ(scene.left_text(19), "g");
  EXPECT_EQ(testing::cell_text(scene.screen(), 11, 16, 7), "You Win");
  EXPECT_EQ(scene.colour_at(11, 16), 15);
  EXPECT_EQ(scene.screen().at(100, 70), 2) << "the result box";
  EXPECT_EQ(scene.tones(), (Tones{kFound, kFound, kResult}));
  EXPECT_TRUE(scene.d.platform.script_used_up());
  EXPECT_TRUE(scene.d.device.key_buffer().empty()) << "the closing key is consumed";
}

TEST(PlayRound, ShownCharactersAreVisibleFromTheStart) {
  const struct {
    std::string phrase;
    std::string shown;
    int hidden;
  } cases[] = {
      {"A-B C", "--- -", 3},       {"R2 D2!", "-2 -2!", 2}, {"It's", "--'-", 3},
      {"(x+y)=?/", "(-+-)=?/", 2}, {"50%", "50-", 1},  // neither shown nor a letter: hidden for
                                                       // good
  };
  for (const auto& c : cases) {
    // No keys at all: the round draws its first picture, asks for a key and ends, which leaves the
    // starting row untouched by any guess.
    RoundScene scene;
    EXPECT_FALSE(play(scene, c.phrase));
    EXPECT_EQ(scene.row(1), c.shown) << c.phrase;
    // Spaces, digits and shown marks are not counted. "A-B C" has three letters and so 3 hidden,
    // while "50%" has 1 because its percent sign counts as hidden.
    EXPECT_EQ(scene.game.Round.HiddenLeft, c.hidden) << c.phrase;
    EXPECT_EQ(scene.game.Round.length, static_cast<int>(c.phrase.size())) << c.phrase;
  }
}

// A hyphen is shown from the start, as a dash just like those of the hidden
// letters. In the clear palette it stands out in white; uncovered letters
// keep the phrase's colour.
TEST(PlayRound, InTheClearPaletteAShownHyphenStandsApartFromTheDashes) {
  for (const PaletteChoice palette : {PaletteChoice::kDefault, PaletteChoice::kClear}) {
    const bool clear = palette == PaletteChoice::kClear;
    SCOPED_TRACE(clear ? "clear" : "default");
    RoundScene scene("key s\n");
    scene.d.device.set_palette(palette);
    EXPECT_FALSE(play(scene, "SELF-DESTRUCT"));
    EXPECT_EQ(scene.row(1), "S------S-----");
    for (int column = 1; column <= 13; ++column) {
      // The hyphen is the fifth character of the phrase. The dashes in the other columns stand for
      // hidden letters and keep colour 1 in both palettes.
      EXPECT_EQ(scene.colour_at(1, column), column == 5 && clear ? 15 : 1) << column;
    }
    const Palette& shown = scene.d.device.frame().palette;
    // The default choice must show exactly the standard VGA colours, and the clear choice must
    // differ from them somewhere.
    EXPECT_EQ(shown == vga_default_palette(), !clear);
  }
}

TEST(PlayRound, KeysThatCostNothing) {
  const struct {
    std::string why;
    std::string phrase;
    std::string keys;
    int tries_left;
    std::string pressed;
    Tones tones;
  } cases[] = {
      {"the same wrong letter, in either case", "GO", "xxX", 5, "x", {kWrong}},
      {"a letter already uncovered", "GO", "gGg", 6, "g", {kFound}},
      {"digits and marks, even in the phrase", "R2-D2", "2 -!", 6, "", {}},
      {"the other case of a found letter", "ABBA", "bB", 6, "b", {kFound, kFound}},
  };
  for (const auto& c : cases) {
    // In "xxX" the first x costs a try, 6 to 5, and the two repeats add no cost, list entry or
    // tone. For "ABBA" a single b uncovers both Bs with one tone each, and the B after it is
    // silent.
    RoundScene scene("text " + c.keys + "\n");
    EXPECT_FALSE(play(scene, c.phrase));
    EXPECT_EQ(scene.game.Round.TriesLeft, c.tries_left) << c.why;
    EXPECT_EQ(scene.game.Round.PressedLetters, c.pressed) << c.why;
    EXPECT_EQ(scene.left_text(19), c.pressed) << c.why;
    EXPECT_EQ(scene.tones(), c.tones) << c.why;
  }
}

TEST(PlayRound, WrongLettersAreListedInRedAndCostATryAndAPart) {
  RoundScene scene("text gxq\n");
  EXPECT_FALSE(play(scene, "GO"));
  EXPECT_EQ(scene.left_text(17), "Tries left =  4");
  EXPECT_EQ(scene.left_text(19), "gxq");
  EXPECT_EQ(scene.colour_at(19, 1), 12);
  EXPECT_EQ(scene.colour_at(19, 2), 4);
  EXPECT_EQ(scene.colour_at(19, 3), 4);
  // Stage 7 is the empty frame. The two wrong letters then bring the tries to 5 and 4, and each
  // draws the stage of that number.
  EXPECT_TRUE(picture_is(scene, {7, 5, 4}));
}

TEST(PlayRound, SixWrongLettersDrawTheWholeFigureAndLose) {
  for (const std::string sound : {"On", "Off"}) {
    // None of the six letters is in "GO", so the tries fall from 6 to 0. Enter is for the result
    // box, without which the play helper would report an unfinished round.
    RoundScene scene("text abcdef\nkey Enter\n");
    scene.game.SoundSetting = sound;
    ASSERT_TRUE(play(scene, "GO"));
    EXPECT_EQ(scene.game.RoundStatus, 0);
    EXPECT_EQ(scene.game.RoundResult, "Lose");
    EXPECT_EQ(scene.left_text(17), "Tries left =  0");
    EXPECT_EQ(scene.left_text(19), "abcde") << "the losing letter is not listed";
    EXPECT_EQ(testing::cell_text(scene.screen(), 11, 16, 8), "You Lose");
    EXPECT_TRUE(picture_is(scene, {7, 5, 4, 3, 2, 1, 0}));
    // With sound off the round must still run to the same end, only with an empty tone list.
    const Tones expected = sound == "On" ? Tones(6, kWrong) : Tones{};
    Tones all = expected;
    if (sound == "On") all.push_back(kResult);
    EXPECT_EQ(scene.tones(), all) << "sound " << sound;
  }
}

TEST(PlayRound, EscLeavesAtOnceWithTheResultOfTheLastRound) {
  RoundScene scene("key g\nkey Esc\n");
  scene.game.RoundResult = "Win";
  // The script holds nothing after Esc, so any further wait for a key would throw ProgramEnd and
  // make this false.
  ASSERT_TRUE(play(scene, "GO")) << "no result box, no key wait";
  EXPECT_EQ(scene.game.RoundStatus, 3);
  EXPECT_EQ(scene.game.RoundResult, "Win");
  EXPECT_EQ(scene.row(1), "G-") << "the round stays on the screen";
  EXPECT_EQ(testing::cell_text(scene.screen(), 11, 16, 4), "    ");
}

// These phrases hold no letter and no unguessable mark, so nothing is hidden. The round must stop
// with status 2 and leave the earlier result word alone.
TEST(PlayRound, NothingToGuessEndsBeforeAnyKeyWithOnlyTheEmptyFrame) {
  for (const std::string phrase : {"", "1984", "   ", "?!, 42."}) {
    RoundScene scene("key a\n");
    scene.game.RoundResult = "Lose";
    ASSERT_TRUE(play(scene, phrase));
    EXPECT_EQ(scene.game.RoundStatus, 2) << '"' << phrase << '"';
    EXPECT_EQ(scene.game.RoundResult, "Lose");
    EXPECT_FALSE(scene.d.platform.script_used_up()) << "no key was read";
    RoundScene frame_only;
    draw_gallows_stage(frame_only.game, 7);
    // Comparing the whole screen also proves that neither the phrase nor the tries line was drawn.
    EXPECT_EQ(scene.screen().pixels(), frame_only.screen().pixels()) << '"' << phrase << '"';
  }
}

TEST(PlayRound, APhraseWithAnUnguessableCharacterCanOnlyBeLost) {
  // Four characters start hidden: the percent sign, O and two Fs. The o and f uncover three, and
  // the six letters x, y, z, u, v and w use up the tries, leaving HiddenLeft at 1.
  RoundScene scene("text ofxyzuvw\nkey Enter\n");
  load_round_phrase(scene.game, "50% OFF");
  play_round(scene.game, kTrainingRows);
  EXPECT_EQ(scene.row(1), "50- OFF");
  EXPECT_EQ(scene.game.RoundResult, "Lose");
  EXPECT_EQ(scene.game.Round.HiddenLeft, 1);
}

TEST(PlayRound, ACursorKeyIsJudgedAsTwoCharacters) {
  // Up arrives as NUL then 72, "H"; Down as NUL then 80, "P".
  RoundScene scene("key Up\nkey Down\n");
  EXPECT_FALSE(play(scene, "HI"));
  // H uncovers the first letter. P is a wrong guess and takes the tries to 5, while the NUL before
  // each code changes nothing.
  EXPECT_EQ(scene.row(1), "H-");
  EXPECT_EQ(scene.game.Round.PressedLetters, "HP");
  EXPECT_EQ(scene.game.Round.TriesLeft, 5);
}

// round_won is what every mode asks after a round: only a decided round that
// was won counts, whatever word an earlier round left in RoundResult.
TEST(PlayRound, OnlyADecidedWinCountsAsWon) {
  const struct {
    const char* script;
    const char* phrase;
    int status;
    bool won;
  } cases[] = {
      {"key o\nkey n\nkey Enter\n", "ON", round_status::kDecided, true},
      {"text zqxjkv\nkey Enter\n", "ON", round_status::kDecided, false},
      {"key Esc\n", "ON", round_status::kLeftWithEsc, false},
      {"", "1, 2.", round_status::kNothingToGuess, false},
  };
  for (const auto& c : cases) {
    RoundScene scene(c.script);
    scene.game.RoundResult = "WIN";  // left over from an earlier round
    load_round_phrase(scene.game, c.phrase);
    play_round(scene.game, kTrainingRows);
    EXPECT_EQ(scene.game.RoundStatus, c.status) << c.script;
    EXPECT_EQ(round_won(scene.game), c.won) << c.script;
  }
}

TEST(PlayRound, TheStoryRowsWork) {
  RoundScene scene("key e\n");
  load_round_phrase(scene.game, "The End");
  EXPECT_THROW(play_round(scene.game, kStoryRows), ProgramEnd);
  // One e uncovers both the small and the capital letter, each in its stored case. In this layout
  // the phrase is near the bottom and the counters take rows 1 to 3.
  EXPECT_EQ(scene.row(23), "--e E--");
  EXPECT_EQ(scene.row(1), "Tries left =  6");
  EXPECT_EQ(scene.row(2), "Pressed Letters:");
  EXPECT_EQ(scene.row(3), "e");
}

}  // namespace
}  // namespace tavek
