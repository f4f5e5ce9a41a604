// The guide to writing a phrase file (docs/PHRASE-FILE.md) tells players which lines hold what.
// It must tell them the lines the game reads, so its table is held to the game's own map.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/phrase_lines.hpp"

namespace tavek {
namespace {

using phrase_lines::LineRange;

std::string guide() {
  std::ifstream in(std::string(TAVEK_SOURCE_DIR) + "/docs/PHRASE-FILE.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PhraseFileGuide, ItsLineMapIsTheGames) {
  const std::string text = guide();
  ASSERT_FALSE(text.empty()) << "cannot read docs/PHRASE-FILE.md";
  const struct {
    LineRange lines;
    const char* words;  // what the guide's row says the lines hold
  } rows[] = {
      {phrase_lines::kStory, "the story"},
      {phrase_lines::kHowToPlayHelp, "\"How to play\""},
      {phrase_lines::kTrainingHelp, "\"Training mode\""},
      {phrase_lines::kStoryHelp, "\"Story mode\""},
      {phrase_lines::kTwoPlayerHelp, "\"2 player mode\""},
      {phrase_lines::kEasyPhrases, "Easy phrases"},
      {phrase_lines::kNormalPhrases, "Normal phrases"},
      {phrase_lines::kHardPhrases, "Hard phrases"},
      {phrase_lines::kTrainingPhrases, "training and time-training phrases"},
  };
  const std::vector<std::string> lines = lines_of(text);
  for (const auto& row : rows) {
    const std::string start =
        "| " + std::to_string(row.lines.first) + " to " + std::to_string(row.lines.last) + " | ";
    bool found = false;
    for (const std::string& line : lines) {
      found = found || (line.rfind(start, 0) == 0 && line.find(row.words) != std::string::npos);
    }
    EXPECT_TRUE(found) << "no row \"" << start << "... " << row.words << " ...\"";
  }
  for (const int line : {phrase_lines::kLevelFourLine, phrase_lines::kNightPictureLine}) {
    EXPECT_NE(text.find("**" + std::to_string(line) + "**"), std::string::npos)
        << "the guide does not name line " << line;
  }
}

}  // namespace
}  // namespace tavek
