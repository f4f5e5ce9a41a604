#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavek {

// One thing in a game folder that the game would read wrongly, or trip over.
struct DataProblem {
  std::string file;  // the file's name in the folder
  int line = 0;      // 1 on; 0 when the problem is the whole file's
  std::string message;
};

// A file's text as a message quotes it: printable ASCII as it stands, a tab
// as \t and every other byte as \xHH, so that "Caf\xC3\xA9" shows what the
// file holds on any terminal.
std::string readable(std::string_view text);

// "Text.VKD:55: message", or "Back.vkd: message" for a whole file.
std::string describe(const DataProblem& problem);

// Puts the problems in file order, and in line order within each file.
void sort_problems(std::vector<DataProblem>& problems);

}  // namespace tavek
