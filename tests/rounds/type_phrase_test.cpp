/*
 * Types phrases through type_phrase from key scripts and compares the stored cells, the characters
 * on screen and the tones. The second argument is a limit one above the number of characters that
 * fit, and the last two place the text by row and by the column before its first character. Most
 * cases turn on the last position, where typing replaces and Backspace behaves in a way of its
 * own.
 */
#include "rounds/type_phrase.hpp"

#include <gtest/gtest.h>

#include "rounds/round_phrase.hpp"
#include "rounds/round_scene.hpp"

namespace tavek {
namespace {

using testing::RoundScene;
using testing::Tones;

const std::pair<double, double> kAccepted{500, 1};
const std::pair<double, double> kErased{200, 1};

// Limit 4 leaves positions 1 to 3, and typing at position 3 does not advance. So in "abcd" the d
// replaces the c, with four tones for three stored characters. After "ab" the position is already
// 3: the first Backspace only clears that empty cell and the second erases the b. A refused key in
// between makes the next Backspace a clearing one again, which keeps "ab".
TEST(TypePhrase, InitialsWithLimitFour) {
  const struct {
    std::string what;
    std::string script;
    std::string text;   // what RoundPhrase holds before its end marker
    std::string shown;  // columns 10 to 12 of the row
    Tones tones;
  } cases[] = {
      {"Enter first", "key Enter", "", "   ", {}},
      {"three letters", "text TaV\nkey Enter", "TaV", "TaV", Tones(3, kAccepted)},
      {"a fourth letter replaces the third", "text abcd\nkey Enter", "abd", "abd",
       Tones(4, kAccepted)},
      {"the first Backspace at the last position only clears it",
       "text ab\nkey Backspace\nkey Enter",
       "ab",
       "ab ",
       {kAccepted, kAccepted, kErased}},
      {"the second one erases the character before it",
       "text ab\nkey Backspace\nkey Backspace\nkey Enter",
       "a",
       "a  ",
       {kAccepted, kAccepted, kErased, kErased}},
      {"Backspace clears a shown last character",
       "text abc\nkey Backspace\nkey Enter",
       "ab",
       "ab ",
       {kAccepted, kAccepted, kAccepted, kErased}},
      {"a refused key at the last position keeps what is shown", "text abc%\ntext \"\nkey Enter",
       "abc", "abc", Tones(3, kAccepted)},
      {"a refused key before the last position is overwritten", "text a*b\nkey Enter", "ab", "ab ",
       Tones(2, kAccepted)},
      {"Backspace at position 1 is silent",
       "key Backspace\ntext a\nkey Enter",
       "a",
       "a  ",
       {kAccepted}},
      {"a refused key sets the flag again",
       "text ab\nkey Backspace\ntext %\nkey Backspace\nkey Enter",
       "ab",
       "ab ",
       {kAccepted, kAccepted, kErased, kErased}},
      {"a cursor key is two keys: NUL refused, then its scan code",
       "key Up\nkey Enter",
       "H",
       "H  ",
       {kAccepted}},
  };
  for (const auto& c : cases) {
    RoundScene scene(c.script + "\n");
    // A colour set beforehand shows that type_phrase prints in whatever colour its caller chose.
    scene.game.device.set_text_colour(79);
    type_phrase(scene.game, 4, 6, 9);
    EXPECT_EQ(round_phrase_text(scene.game, 3), c.text) << c.what;
    // Cells count from 1, so "TaV" has its marker in cell 4 and an empty phrase has it in cell 1.
    EXPECT_EQ(scene.game.RoundPhrase[c.text.size() + 1], kEndMarker) << c.what;
    EXPECT_EQ(testing::cell_text(scene.screen(), 6, 10, 3), c.shown) << c.what;
    EXPECT_EQ(scene.tones(), c.tones) << c.what;
    // With no text there is no character in column 10 whose colour could be read.
    if (!c.text.empty()) {
      EXPECT_EQ(scene.colour_at(6, 10), 79) << "the caller's colour";
    }
  }
}

TEST(TypePhrase, APhraseOfFortyCharacters) {
  const std::string forty = "Pack my box with five dozen liquor jugs!";
  ASSERT_EQ(forty.size(), 40u);
  // In the last case D, O and G each replace the 40th character in turn, so 39 characters of the
  // sentence and the G remain.
  const struct {
    std::string typed;
    std::string text;
  } cases[] = {
      {"Hello, World!", "Hello, World!"},
      {forty, forty},
      {forty + "DOG", forty.substr(0, 39) + "G"},
  };
  for (const auto& c : cases) {
    RoundScene scene("text " + c.typed + "\nkey Enter\n");
    type_phrase(scene.game, 41, 11, 0);
    EXPECT_EQ(round_phrase_text(scene.game, 41), c.text);
    EXPECT_EQ(scene.game.RoundPhrase[c.text.size() + 1], kEndMarker);
    EXPECT_EQ(round_phrase_length(scene.game), static_cast<int>(c.text.size()));
    // Padding to 40 also proves that nothing is left on the row behind a shorter phrase.
    EXPECT_EQ(testing::cell_text(scene.screen(), 11, 1, 40),
              c.text + std::string(40 - c.text.size(), ' '));
  }
}

TEST(TypePhrase, MakesNoSoundWhenTheSoundIsOff) {
  // The same keys with sound on play four tones, two accepted and two erased, so silence here
  // comes from the setting alone.
  RoundScene scene("text ab\nkey Backspace\nkey Backspace\nkey Enter\n");
  scene.game.SoundSetting = "Off";
  type_phrase(scene.game, 4, 6, 9);
  EXPECT_EQ(round_phrase_text(scene.game, 3), "a");
  EXPECT_TRUE(scene.tones().empty());
}

}  // namespace
}  // namespace tavek
