#include "check/phrase_file_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include "formats/regular_file.hpp"
#include "game/game.hpp"
#include "services/game_folder.hpp"
#include "story/campaign_stage.hpp"
#include "support/screen_reader.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

using Lines = std::vector<std::string>;

const Lines& shipped_lines() {
  static const Lines lines = [] {
    const auto bytes = read_file_bytes(std::filesystem::path(TAVEK_SOURCE_DIR) / "data/Text.VKD");
    return split_lines(std::string(bytes->begin(), bytes->end()));
  }();
  return lines;
}

std::string all_of(const std::vector<DataProblem>& problems) {
  std::string text;
  for (const DataProblem& p : problems) text += "\n  " + describe(p);
  return text;
}

std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Each fault of a phrase file a player edited is named on its own line, and
// a misplaced marker is named where the story first went wrong, not only
// where the blocks after it stop fitting.
TEST(PhraseFileCheck, NamesEachFaultOnItsLine) {
  struct Expected {
    int line;
    std::string words;  // part of the message
  };
  const struct {
    const char* what;
    std::function<void(Lines&)> edit;
    std::vector<Expected> expected;
    bool first = false;  // the first problem of the file is the first expected
  } cases[] = {
      {"the pages after level 3 stop before line 55",
       [](Lines& l) { l[50 - 1] = "End of Data"; },
       {{50, "must run on to line 55"}, {55, "not from the pages after level 3"}}},
      {"the level 3 text runs over line 55",
       [](Lines& l) { l[44 - 1] = "TAVEK looks up anyway."; },
       {{55, "lies inside the level 3 text"}}},
      {"the pages after level 2 reach line 55",
       [](Lines& l) {
         l[40 - 1] = "More about the fern.";
         l[44 - 1] = "Even more about the fern.";
       },
       {{55, "not from the pages after level 3"}}},
      {"line 89 starts a block",
       [](Lines& l) { l[88 - 1] = "End of Data"; },
       {{89, "first line of the level 7 text"}}},
      {"line 89 inside a level text",
       [](Lines& l) { l[87 - 1] = "End of Data"; },
       {{89, "lies inside the level 7 text"}}},
      {"line 89 ends a block",
       [](Lines& l) { l[89 - 1] = "End of Data"; },
       {{89, "no text under"}}},
      {"the closing pages run into the help",
       [](Lines& l) {
         for (int n = 132; n <= 134; ++n) l[n - 1] = "And they all lived happily.";
       },
       {{135, "past line 134"}}},
      {"a level text with no lines",
       [](Lines& l) { l[13 - 1] = "End of Data"; },
       {{13, "nothing to show in the level 1 text"}}},
      {"story pages filling their last page",
       [](Lines& l) { l[23 - 1] = "End of Data"; },
       {{23, "empty \"Press any key\" page"}}},
      {"the opening pages grown to two full pages by a shifted marker",
       [](Lines& l) { std::swap(l[12 - 1], l[13 - 1]); },
       {{13, "opening pages fill their last page exactly"}}},
      {"a line of 41 characters",
       [](Lines& l) { l[20 - 1] = std::string(41, 'x'); },
       {{20, "41 characters"}}},
      {"a help line of 40 characters",
       [](Lines& l) { l[140 - 1] = std::string(40, 'a'); },
       {{140, "39 columns"}}},
      {"a tab in the story",
       [](Lines& l) { l[5 - 1] = "Tea\ttime"; },
       {{5, "holds a tab, which the game shows as a symbol: use blanks instead: \"Tea\\ttime\""}}},
      {"a control character in the story",
       [](Lines& l) { l[5 - 1] = "Tea\x1Btime"; },
       {{5, "holds a control character, \\x1B, which the game shows as a symbol"}}},
      // A letter is named as the player typed it; what a terminal would take
      // for a control, or cannot show, by its bytes.
      {"UTF-8 in the story",
       [](Lines& l) { l[5 - 1] = "Caf\xC3\xA9 au lait"; },
       {{5,
         "holds \"\xC3\xA9\" (\\xC3\\xA9), which the game shows as 2 characters of its own: "
         "write plain ASCII (A-Z without accents"}}},
      {"a curly quote in the story",
       [](Lines& l) { l[5 - 1] = "It\xE2\x80\x99s late"; },
       {{5, "holds \"\xE2\x80\x99\" (\\xE2\\x80\\x99), which the game shows as 3 characters"}}},
      {"a C1 control in UTF-8",
       [](Lines& l) {
         l[5 - 1] =
             "A\xC2\x9B"
             "2J";
       },
       {{5, "holds \\xC2\\x9B, which the game shows as 2 characters"}}},
      {"a mark that turns text around",
       [](Lines& l) {
         l[5 - 1] =
             "A\xE2\x80\xAE"
             "BC";
       },
       {{5, "holds \\xE2\\x80\\xAE, which"}}},
      {"a phrase without letters",
       [](Lines& l) { l[175 - 1] = "3, 2, 1 ... 0!"; },
       {{175, "no letter"}}},
      {"a phrase with a per-cent sign",
       [](Lines& l) { l[250 - 1] = "100% SURE OF IT"; },
       {{250, "'%', which cannot be typed"}}},
      {"a phrase with a byte no key types",
       [](Lines& l) { l[320 - 1] = "NA\xEFVE"; },
       {{320, "phrase holds the byte \\xEF, which cannot be typed or uncovered: use plain A-Z"}}},
      {"a phrase with an accented letter",
       [](Lines& l) { l[320 - 1] = "\xC3\x89T\xC3\x89"; },
       {{320,
         "phrase holds \"\xC3\x89\" (\\xC3\\x89), which cannot be typed or uncovered: use "
         "plain A-Z"}}},
      {"the same phrase twice in a pool, in another case",
       [](Lines& l) { l[330 - 1] = lower_case(l[310 - 1]); },
       {{330, "same phrase as line 310 in the training"}}},
      {"the shared line 300 repeated in the Hard pool",
       [](Lines& l) { l[250 - 1] = l[300 - 1]; },
       {{300, "same phrase as line 250 in the Hard"}}},
      {"400 lines", [](Lines& l) { l.pop_back(); }, {{401, "missing"}}},
      {"402 lines", [](Lines& l) { l.push_back("extra"); }, {{402, "reads only 401"}}},
      // Markers are matched exactly: a marker the readers pass over is shown
      // as text, and every block after it shifts.
      {"a marker in the wrong case on a line of its own",
       [](Lines& l) { l[16 - 1] = "End of data"; },
       {{16,
         "\"End of data\" is shown as text in the level 1 text: a block ends only at a line "
         "that reads exactly \"End of Data\""}},
       true},
      {"a marker with a blank after it",
       [](Lines& l) { l[16 - 1] = "End of Data "; },
       {{16, "\"End of Data \" is shown as text in the level 1 text"}},
       true},
      {"a marker with a tab after it",
       [](Lines& l) { l[26 - 1] = "End of Data\t"; },
       {{26, "\"End of Data\\t\" is shown as text in the pages after level 1"}},
       true},
      {"a marker with blanks before and after it",
       [](Lines& l) { l[30 - 1] = "  End of Data    "; },
       {{30, "\"  End of Data    \" is shown as text in the level 2 text"}},
       true},
      {"a misspelt marker",
       [](Lines& l) { l[40 - 1] = "End of Dta"; },
       {{40, "\"End of Dta\" is shown as text in the pages after level 2"}},
       true},
      // The extra marker ends the level 1 text two lines late, and every
      // block after it still fits: only the misspelt marker tells.
      {"one misspelt and one extra marker",
       [](Lines& l) {
         l[16 - 1] = "END OF DATA";
         l[18 - 1] = "End of Data";
       },
       {{16, "\"END OF DATA\" is shown as text in the level 1 text"}},
       true},
      // A misspelt marker early on shifts every block after it: the player
      // is told to mend it first.
      {"a misspelt marker in the opening pages",
       [](Lines& l) { l[12 - 1] = "End of Date"; },
       {{12, "problems after it likely follow from this one: mend it first, then check again"},
        {55, "lies inside the level 3 text"}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = shipped_lines();
    c.edit(lines);
    const std::vector<DataProblem> problems = check_phrase_lines(lines).problems;
    for (const Expected& e : c.expected) {
      EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                              [&](const DataProblem& p) {
                                return p.line == e.line &&
                                       p.message.find(e.words) != std::string::npos;
                              }))
          << "expected " << e.line << ": \"..." << e.words << "...\"; got" << all_of(problems);
    }
    if (c.first && !problems.empty()) {
      EXPECT_EQ(problems.front().line, c.expected.front().line);
    }
  }
}

// A misspelt marker that shifts nothing after it says nothing of what
// follows.
TEST(PhraseFileCheck, AMisspeltMarkerTellsOfKnockOnProblemsOnlyWhenThereAreSome) {
  Lines lines = shipped_lines();
  lines[16 - 1] = "END OF DATA";
  lines[18 - 1] = "End of Data";
  const std::vector<DataProblem> problems = check_phrase_lines(lines).problems;
  ASSERT_EQ(problems.size(), 1u) << all_of(problems);
  EXPECT_EQ(problems[0].message.find("follow"), std::string::npos) << all_of(problems);
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Keys enough to turn every page and caption between two rounds; the rest
// fall into the round, which ignores them. A shot before each keeps what the
// key was pressed on. The pause after the hero's last words peeks at the
// keyboard, so the first shot after the last round waits until the closing
// pages are up.
constexpr int kKeysBetweenRounds = 14;
constexpr double kPastTheEnding = 20;

// The story's lines as an Easy campaign on `lines` shows them, every round
// won: the text rows of the story pages (14 to 19) and of the level texts
// (22, 23) on each screen a key was pressed on, keeping the rows that hold a
// line of the story, in the order shown.
std::vector<std::string> story_on_screen(const Lines& lines) {
  testing::CampaignKeys keys;
  int shots = 0;
  auto turn_pages = [&] {
    for (int k = 0; k < kKeysBetweenRounds; ++k) {
      keys.shot(std::to_string(shots++) + ".vkd").press("1");
    }
  };
  for (int level = 0; level < kLevels; ++level) {
    turn_pages();
    keys.win(lines[phrase_lines::kEasyPhrases.first + level - 1]);
  }
  keys.wait(kPastTheEnding);
  turn_pages();
  testing::CampaignStage stage(story_difficulty::kEasy, keys.script(), lines);
  try {
    stage.run();
  } catch (const ProgramEnd&) {
  }
  std::vector<std::string> story;
  for (int n = 1; n <= phrase_lines::kStory.last; ++n) story.push_back(trimmed(lines[n - 1]));
  // A caption over a level picture leaves the picture beside it, which reads
  // as cells that are no glyph, or that look like one: the longest line of
  // the story the row begins with is the line shown there.
  auto story_line_on = [&](const std::string& row) {
    std::string found;
    for (const std::string& line : story) {
      const bool starts = !line.empty() && row.compare(0, line.size(), line) == 0;
      if (starts && line.size() > found.size()) found = line;
    }
    return found;
  };
  std::vector<std::string> shown;
  for (int s = 0; s < shots && stage.has_shot(std::to_string(s) + ".vkd"); ++s) {
    const Framebuffer fb = stage.shot(std::to_string(s) + ".vkd");
    for (const int row : {14, 15, 16, 17, 18, 19, 22, 23}) {
      // A row that starts on the picture or on a blank holds no line of this
      // story, which starts every line in the first column.
      const std::string first = testing::cell_text(fb, row, 1, 1);
      if (first == "?" || first == " ") continue;
      const std::string line = story_line_on(testing::row_text(fb, row));
      if (!line.empty()) shown.push_back(line);
    }
  }
  return shown;
}

// The lines the checker says the campaign shows, block after block.
std::vector<std::string> story_of_blocks(const Lines& lines,
                                         const std::vector<StoryBlock>& blocks) {
  std::vector<std::string> story;
  for (const StoryBlock& block : blocks) {
    for (int n = block.first; n <= block.last; ++n) {
      if (!trimmed(lines[n - 1]).empty()) story.push_back(trimmed(lines[n - 1]));
    }
  }
  return story;
}

// A file the checker finds no fault in shows every level its own text: the
// blocks are where the moved markers put them, the story around them still
// reaches line 55 and the night picture, and the game shows the story block
// by block as the checker found it.
TEST(PhraseFileCheck, MovedMarkersThatStillFitMoveTheBlocks) {
  struct Block {
    const char* name;
    int first, last, end_marker;
  };
  const struct {
    const char* what;
    std::function<void(Lines&)> edit;
    std::vector<Block> blocks;
  } cases[] = {
      {"as shipped",
       [](Lines&) {},
       {{"level 1 text", 13, 15, 16}, {"pages after level 1", 17, 25, 26}}},
      {"a line of story two letters from a marker",
       [](Lines& l) { l[20 - 1] = "End of day"; },
       {{"pages after level 1", 17, 25, 26}}},
      {"the level 1 text a line shorter, the pages after it a line longer",
       [](Lines& l) { std::swap(l[15 - 1], l[16 - 1]); },
       {{"level 1 text", 13, 14, 15}, {"pages after level 1", 16, 25, 26}}},
      {"the level 2 text a line longer, the pages after it a line shorter",
       [](Lines& l) { std::swap(l[30 - 1], l[31 - 1]); },
       {{"level 2 text", 27, 30, 31}, {"pages after level 2", 32, 39, 40}}},
      {"the level 7 text two lines longer",
       [](Lines& l) { std::rotate(l.begin() + 103 - 1, l.begin() + 104 - 1, l.begin() + 106 - 1); },
       {{"level 7 text", 100, 104, 105}, {"pages after level 7", 106, 112, 113}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = shipped_lines();
    c.edit(lines);
    const PhraseFileCheck check = check_phrase_lines(lines);
    EXPECT_TRUE(check.problems.empty()) << all_of(check.problems);
    for (const Block& expected : c.blocks) {
      const auto block = std::find_if(check.blocks.begin(), check.blocks.end(),
                                      [&](const StoryBlock& b) { return b.name == expected.name; });
      ASSERT_NE(block, check.blocks.end()) << expected.name;
      EXPECT_EQ(block->first, expected.first) << expected.name;
      EXPECT_EQ(block->last, expected.last) << expected.name;
      EXPECT_EQ(block->end_marker, expected.end_marker) << expected.name;
    }
    EXPECT_EQ(story_on_screen(lines), story_of_blocks(lines, check.blocks));
  }
}

TEST(PhraseFileCheck, QuotesOddBytesReadably) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain words, 40 at most", "plain words, 40 at most"},
      {"Caf\xC3\xA9", "Caf\\xC3\\xA9"},
      {"a\tb\rc", "a\\tb\\rc"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x7F\xFF", "\\x7F\\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(readable(c.text), c.shown);
}

}  // namespace
}  // namespace tavek
