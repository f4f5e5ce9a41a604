#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace tavek {

inline constexpr int kPhraseLines = 401;
// Lines 1 to 401 of the phrase file; index 0 is unused.
using PhraseLines = std::array<std::string, kPhraseLines + 1>;

// The phrase file: all the game's texts, in the game folder.
inline constexpr const char* kPhraseFileName = "Text.VKD";
// The largest phrase file read: ten times what the game can take from one,
// its 401 lines of at most 4,096 characters. A larger file (a sparse file of
// gigabytes) is refused by its size, at once, rather than read to its end.
inline constexpr std::size_t kMaxPhraseFileBytes = 16u * 1024 * 1024;

// Which lines of the phrase file hold what. The game, the data checker and
// the guide to writing a phrase file all read the map here, so a range moved
// here moves for every one of them.
namespace phrase_lines {

// Lines `first` to `last` of the phrase list, both included.
struct LineRange {
  int first;
  int last;

  constexpr int count() const { return last - first + 1; }
  constexpr bool holds(int line) const { return first <= line && line <= last; }
};

// The story: pages between the levels and each level's text, in blocks each
// ended by a line "End of Data". The help texts start on the next line.
inline constexpr LineRange kStory = {1, 134};
// The pages after level 3 run on into this line, the first of level 4's text.
inline constexpr int kLevelFourLine = 55;
// Reaching this line, the story pages go on under the night picture.
inline constexpr int kNightPictureLine = 89;

// The help topics, in the order of their lines (the help menu lists "Story
// mode" last).
inline constexpr LineRange kHowToPlayHelp = {135, 146};
inline constexpr LineRange kTrainingHelp = {147, 150};
inline constexpr LineRange kStoryHelp = {151, 152};
inline constexpr LineRange kTwoPlayerHelp = {153, 160};
inline constexpr LineRange kHelp = {kHowToPlayHelp.first, kTwoPlayerHelp.last};

// The phrases: the story's, one per level in order for Easy and one at random
// from a pool for Normal and Hard, and those of training and time training.
// Line 300 belongs to both the Hard and the training pool; line 200 and the
// lines after the training pool are read but never shown.
inline constexpr LineRange kEasyPhrases = {161, 169};
inline constexpr LineRange kNormalPhrases = {170, 199};
inline constexpr LineRange kHardPhrases = {201, 300};
inline constexpr LineRange kTrainingPhrases = {300, 399};
inline constexpr LineRange kPhrases = {kEasyPhrases.first, kTrainingPhrases.last};

}  // namespace phrase_lines
}  // namespace tavek
