#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "check/data_problem.hpp"

namespace tavek {

enum class StoryBlockKind { kPages, kLevelText, kSingleLine };

// One block of story text as the campaign shows it.
struct StoryBlock {
  std::string name;  // "opening pages", "level 1 text", "pages after level 1", ...
  StoryBlockKind kind = StoryBlockKind::kPages;
  int first = 0;           // the first line shown
  int last = 0;            // the last line shown
  int end_marker = 0;      // the "End of Data" that ended it; 0 when it ended otherwise
  std::string started_by;  // the level 4 text: the pages that ran on into it

  bool holds(int line) const { return first <= line && line <= std::max(last, end_marker); }
};

// Walks the story text of the phrase file (`text` holds lines 1 to 401
// without their line ends) through the campaign's own two readers, step by
// step of the campaign's script, and returns the blocks they showed. What a
// player would see go wrong (a marker misspelt, a reader running on into the
// help text, a block with nothing to show, a page left empty, level 4 not
// starting on line 55, the night picture not coming up on line 89) goes into
// `problems`, named as lines of `file_name`.
std::vector<StoryBlock> walk_story(const std::vector<std::string>& text,
                                   const std::string& file_name,
                                   std::vector<DataProblem>& problems);

}  // namespace tavek
