#pragma once
#include <string>
#include <vector>

#include "check/data_problem.hpp"
#include "check/story_walk.hpp"
#include "game/phrase_lines.hpp"

namespace tavek {

struct PhraseFileCheck {
  std::vector<DataProblem> problems;
  // The story's blocks as the campaign shows them, for checks of the text's
  // own style.
  std::vector<StoryBlock> blocks;
  // Lines 1 to 401 without their line ends; a line the file lacks is empty.
  std::vector<std::string> text;
};

// Checks the phrase file's lines, as many as the file has, each without its
// line end, against the way the game reads them: 401 lines, none over 40
// characters (39 on the help pages), the story's "End of Data" markers where
// the campaign needs them, and pool phrases that can be guessed, typed and
// are not repeated in their pool.
PhraseFileCheck check_phrase_lines(const std::vector<std::string>& lines);

}  // namespace tavek
