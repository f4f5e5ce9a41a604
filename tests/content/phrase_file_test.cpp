// Checks the texts that ship with the game against the way the game reads them.
//
// data/Text.VKD is the game's whole text store. The campaign walks it from line 1 with two
// readers that stop only at a line "End of Data" (and the page reader also at line 55, where
// level 4 begins), so a marker in the wrong place silently shifts every later block. This test
// walks the file with the campaign's own script and reports each problem with its line number.
//
// The whole file keeps to British spelling (GALVANISED, FAVOURS, SWIVELLED, SULPHUROUS), the
// spelling of the story's own voice. A guesser who meets COLOUR in one phrase counts on the U in
// the next, so a single American form in the pools would trap the player.
//
// data/Scores.VKD is the default table of best times, read once at start-up.

#include "shell/phrase_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "story/campaign_script.hpp"
#include "training/score_file.hpp"

namespace {

using tavek::kUnreadableScoreTime;
using tavek::parse_score_name;
using tavek::parse_score_time;

constexpr int kPhraseFileLines = 401;
constexpr int kLastStoryLine = 134;  // the help texts start on line 135
constexpr int kLevelFourLine = tavek::kPagesLevelLine;
constexpr int kNightPictureLine = tavek::kNightPictureLine;
constexpr int kMaxLineLength = 40;      // a screen row, and the longest phrase a round holds
constexpr int kMaxHelpLineLength = 39;  // help lines are printed from column 2
constexpr int kLinesPerPage = 6;        // story pages fill text rows 14 to 19
constexpr int kMinLevelTextLines = 2;
constexpr int kMaxLevelTextLines = 6;
const std::string kEndOfData = tavek::kEndOfData;
const std::string kFillerMark = "--";  // begins a line that no player ever sees

// Lines outside every window the game reads from: between the Normal and the Hard pool, and after
// the training pool.
constexpr int kUnreadLines[] = {200, 400, 401};

// The characters a player can type in a two-player round; every phrase of the file keeps to them
// so that every position of it can be uncovered or is shown from the start.
const std::string kTypeable =
    " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!$#&,.:;'_-+=()?/";

std::string source_path(const std::string& relative) {
  return std::string(TAVEK_SOURCE_DIR) + "/" + relative;
}

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits at line feeds only, so every line of a DOS text file keeps its carriage return.
std::vector<std::string> split_at_line_feeds(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < bytes.size()) {
    const auto feed = bytes.find('\n', start);
    if (feed == std::string::npos) {
      lines.push_back(bytes.substr(start));  // a last line without a line end
      break;
    }
    lines.push_back(bytes.substr(start, feed - start));
    start = feed + 1;
  }
  return lines;
}

bool ends_with_carriage_return(const std::string& line) {
  return !line.empty() && line.back() == '\r';
}

std::string without_carriage_return(const std::string& line) {
  return ends_with_carriage_return(line) ? line.substr(0, line.size() - 1) : line;
}

std::string lower_case(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string at_line(int number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

int line_number_of(const std::string& problem) {
  return std::stoi(problem.substr(std::string("line ").size()));
}

enum class BlockKind { kPages, kLevelText, kSingleLine };

struct Block {
  Block(std::string block_name, BlockKind block_kind)
      : name(std::move(block_name)), kind(block_kind) {}

  std::string name;
  BlockKind kind;
  int first = 0;           // first line shown
  int last = 0;            // last line shown
  int end_marker = 0;      // the "End of Data" line that ended it, 0 when it ended otherwise
  std::string started_by;  // for the level 4 text: the pages that reached line 55

  bool holds(int line) const { return first <= line && line <= std::max(last, end_marker); }
};

// Follows the campaign script through the story text, block by block, as the game's two readers
// do, and notes what a player would see go wrong.
class StoryWalk {
 public:
  StoryWalk(const std::vector<std::string>& text, std::vector<std::string>& problems)
      : text_(text), problems_(problems) {}

  std::vector<Block> run() {
    std::string after = "opening pages";
    for (const tavek::CampaignStep& step : tavek::kCampaignScript) {
      story_line_ += step.line_step;
      if (step.kind == tavek::CampaignStepKind::kStoryPages) {
        pages(after);
        if (step.level != 0) after = "pages after level " + std::to_string(step.level);
      } else if (step.kind == tavek::CampaignStepKind::kLevel) {
        const std::string level = "level " + std::to_string(step.level);
        if (step.opening == tavek::LevelOpening::kLineAndRocket) {
          single_line(level + " line");
        } else {
          level_text(level + " text");
        }
        after = "pages after " + level;
      } else {
        after = "closing pages";
      }
    }
    return blocks_;
  }

 private:
  // The readers stop only at a marker, so a missing one sends them into the help text.
  bool read(int line) {
    if (stopped_) return false;
    if (line > kLastStoryLine) {
      problems_.push_back(at_line(line, "the story reads past line " +
                                            std::to_string(kLastStoryLine) +
                                            " into the help text; an \"End of Data\" is missing"));
      stopped_ = true;
      return false;
    }
    return true;
  }

  const std::string& line_text(int line) const {
    static const std::string kNone;
    return line >= 1 && line <= static_cast<int>(text_.size()) ? text_[line - 1] : kNone;
  }

  bool is_marker(int line) { return read(line) && line_text(line) == kEndOfData; }

  // Every reader shows the line it starts on without looking at it.
  bool start_block(Block& block) {
    block.first = story_line_;
    if (!read(story_line_)) return false;
    if (line_text(story_line_) == kEndOfData) {
      problems_.push_back(at_line(story_line_, "nothing to show in the " + block.name +
                                                   ": the game shows this \"End of Data\" as "
                                                   "text"));
    }
    return true;
  }

  // A page segment that fills its last page exactly gets a second, empty "Press any key" page.
  void check_page_segment(int shown, int line, const std::string& name) {
    if (shown > 0 && shown % kLinesPerPage == 0) {
      problems_.push_back(at_line(line, "the " + name +
                                            " fill their last page exactly, so an "
                                            "empty \"Press any key\" page follows"));
    }
  }

  void pages(const std::string& name) {
    Block block{name, BlockKind::kPages};
    if (!start_block(block)) return;
    int shown = 0;
    while (true) {
      if (!read(story_line_)) return;
      block.last = story_line_;
      ++shown;
      ++story_line_;
      if (story_line_ == kNightPictureLine) {
        check_page_segment(shown, story_line_, name);
        shown = 0;
      }
      if (story_line_ == kLevelFourLine) {
        check_page_segment(shown, story_line_, name);
        blocks_.push_back(block);
        level_text("level " + std::to_string(tavek::kPagesLevel.level) + " text", name);
        return;  // after level 4 the page reader does not go on
      }
      if (is_marker(story_line_)) {
        check_page_segment(shown, story_line_, name);
        block.end_marker = story_line_;
        blocks_.push_back(block);
        return;
      }
      if (stopped_) return;
    }
  }

  void level_text(const std::string& name, const std::string& started_by = "") {
    Block block{name, BlockKind::kLevelText};
    block.started_by = started_by;
    if (!start_block(block)) return;
    while (true) {
      if (!read(story_line_)) return;
      block.last = story_line_;
      ++story_line_;
      if (is_marker(story_line_)) break;
      if (stopped_) return;
    }
    block.end_marker = story_line_;
    const int count = block.last - block.first + 1;
    if (count < kMinLevelTextLines || count > kMaxLevelTextLines) {
      problems_.push_back(at_line(block.first, "the " + name + " has " + std::to_string(count) +
                                                   " lines; a level text needs " +
                                                   std::to_string(kMinLevelTextLines) + " to " +
                                                   std::to_string(kMaxLevelTextLines)));
    }
    blocks_.push_back(block);
  }

  // Level 8 shows one line alone over the launch pad, with no reader.
  void single_line(const std::string& name) {
    Block block{name, BlockKind::kSingleLine};
    if (!start_block(block)) return;
    block.last = story_line_;
    blocks_.push_back(block);
  }

  const std::vector<std::string>& text_;
  std::vector<std::string>& problems_;
  std::vector<Block> blocks_;
  int story_line_ = 1;
  bool stopped_ = false;
};

const Block* find_block(const std::vector<Block>& blocks, const std::string& name) {
  const auto it =
      std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.name == name; });
  return it == blocks.end() ? nullptr : &*it;
}

std::string range_of(const Block& block) {
  return "lines " + std::to_string(block.first) + "-" +
         std::to_string(std::max(block.last, block.end_marker));
}

void check_level_four_start(const std::vector<Block>& blocks, std::vector<std::string>& problems) {
  const Block* before = find_block(blocks, "pages after level 3");
  if (before != nullptr && before->end_marker != 0) {
    problems.push_back(at_line(before->end_marker,
                               "the pages after level 3 end here, but they must run on to line " +
                                   std::to_string(kLevelFourLine) + ", where level 4 begins"));
  }
  const auto holder = std::find_if(blocks.begin(), blocks.end(),
                                   [](const Block& b) { return b.holds(kLevelFourLine); });
  if (holder == blocks.end()) {
    problems.push_back(
        at_line(kLevelFourLine, "the story never reaches it, so level 4 never starts"));
  } else if (holder->name != "level 4 text" || holder->first != kLevelFourLine) {
    problems.push_back(at_line(kLevelFourLine, "lies inside the " + holder->name + " (" +
                                                   range_of(*holder) +
                                                   "); it must be the first line of level 4"));
  } else if (holder->started_by != "pages after level 3") {
    problems.push_back(at_line(kLevelFourLine, "level 4 starts from the " + holder->started_by +
                                                   ", not from the pages after level 3"));
  }
}

void check_night_picture(const std::vector<Block>& blocks, std::vector<std::string>& problems) {
  const auto holder = std::find_if(blocks.begin(), blocks.end(),
                                   [](const Block& b) { return b.holds(kNightPictureLine); });
  if (holder == blocks.end()) {
    problems.push_back(
        at_line(kNightPictureLine, "the story never reaches it, so story picture 5 never shows"));
    return;
  }
  const auto level_four = std::find_if(blocks.begin(), blocks.end(),
                                       [](const Block& b) { return b.name == "level 4 text"; });
  const bool after_level_four = level_four != blocks.end() && holder > level_four;
  if (holder->first == kNightPictureLine) {
    problems.push_back(at_line(kNightPictureLine,
                               "is the first line of the " + holder->name +
                                   "; no reader checks a block's first line, so story picture 5 "
                                   "never shows"));
  } else if (holder->kind != BlockKind::kPages || !after_level_four) {
    problems.push_back(
        at_line(kNightPictureLine, "lies inside the " + holder->name + " (" + range_of(*holder) +
                                       "); it must lie in story pages after level 4"));
  } else if (holder->end_marker == kNightPictureLine) {
    problems.push_back(at_line(
        kNightPictureLine,
        "ends the " + holder->name + ", so story picture 5 comes up with no text under it"));
  }
}

void check_help(const std::vector<std::string>& text, std::vector<std::string>& problems) {
  struct Topic {
    const char* name;
    int first;
    int last;
  };
  const Topic topics[] = {{"How to play", 135, 146},
                          {"Training mode", 147, 150},
                          {"Story mode", 151, 152},
                          {"2 player mode", 153, 160}};
  for (const Topic& topic : topics) {
    for (int n = topic.first; n <= topic.last; ++n) {
      const std::string& line = text[n - 1];
      if (static_cast<int>(line.size()) > kMaxHelpLineLength) {
        problems.push_back(at_line(n, "help line of " + std::to_string(line.size()) +
                                          " characters; the help page has " +
                                          std::to_string(kMaxHelpLineLength) + " columns"));
      }
    }
    // A topic's lines are fixed, so text that is one line too long or too short spills into
    // its neighbour: the sentences then no longer begin and end on the topic's own lines.
    const std::string& opening = text[topic.first - 1];
    if (opening.empty() || !std::isupper(static_cast<unsigned char>(opening[0]))) {
      problems.push_back(at_line(topic.first, std::string("\"") + topic.name +
                                                  "\" starts mid-sentence; text of the topic "
                                                  "before may have spilled into it"));
    }
    const std::string& closing = text[topic.last - 1];
    if (closing.empty() || std::string(".!?").find(closing.back()) == std::string::npos) {
      problems.push_back(at_line(topic.last, std::string("\"") + topic.name +
                                                 "\" stops mid-sentence; its text may run on "
                                                 "into the next lines"));
    }
  }
}

void check_phrases(const std::vector<std::string>& text, std::vector<std::string>& problems) {
  struct Pool {
    const char* name;
    int first;
    int last;
  };
  // Line 300 belongs to both the Hard and the training window.
  const Pool pools[] = {
      {"Easy", 161, 169}, {"Normal", 170, 199}, {"Hard", 201, 300}, {"training", 300, 399}};
  for (int n = 161; n <= 399; ++n) {
    if (n == 200) continue;  // read at start-up, never guessed
    const std::string& phrase = text[n - 1];
    if (std::none_of(phrase.begin(), phrase.end(),
                     [](unsigned char c) { return std::isalpha(c); })) {
      problems.push_back(at_line(n, "phrase has no letter, so there is nothing to guess"));
    }
    for (char c : phrase) {
      if (kTypeable.find(c) == std::string::npos) {
        problems.push_back(at_line(
            n, std::string("phrase holds '") + c + "', which cannot be typed or uncovered"));
        break;
      }
    }
  }
  for (const Pool& pool : pools) {
    std::map<std::string, int> seen;
    for (int n = pool.first; n <= pool.last; ++n) {
      const auto [where, fresh] = seen.emplace(lower_case(text[n - 1]), n);
      if (!fresh) {
        problems.push_back(at_line(n, std::string("the same phrase as line ") +
                                          std::to_string(where->second) + " in the " + pool.name +
                                          " phrases"));
      }
    }
  }
}

// Upper-cased words of a line; an apostrophe ends a word, so "BARON'S" gives BARON and S.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : line + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// American forms and the British forms the file uses instead. An entry matches every word that
// begins with its American form, so FAVOR also catches FAVORS and FAVORITE. Stems whose other
// forms are spelt alike on both sides (HUMOROUS, VAPORISE, HONORARY) are left out.
struct Spelling {
  const char* american;
  const char* british;
};
constexpr Spelling kAmericanSpellings[] = {
    {"GALVANIZ", "GALVANIS"},  {"SYNCHRONIZ", "SYNCHRONIS"}, {"ORGANIZ", "ORGANIS"},
    {"REALIZ", "REALIS"},      {"RECOGNIZ", "RECOGNIS"},     {"APOLOGIZ", "APOLOGIS"},
    {"HYPNOTIZ", "HYPNOTIS"},  {"MESMERIZ", "MESMERIS"},     {"FAVOR", "FAVOUR"},
    {"COLOR", "COLOUR"},       {"NEIGHBOR", "NEIGHBOUR"},    {"ARMOR", "ARMOUR"},
    {"HARBOR", "HARBOUR"},     {"FLAVOR", "FLAVOUR"},        {"RUMOR", "RUMOUR"},
    {"BEHAVIOR", "BEHAVIOUR"}, {"SWIVELED", "SWIVELLED"},    {"SWIVELING", "SWIVELLING"},
    {"TRAVELED", "TRAVELLED"}, {"TRAVELING", "TRAVELLING"},  {"TRAVELER", "TRAVELLER"},
    {"CANCELED", "CANCELLED"}, {"LABELED", "LABELLED"},      {"MODELED", "MODELLED"},
    {"FUELED", "FUELLED"},     {"MARVELOUS", "MARVELLOUS"},  {"JEWELRY", "JEWELLERY"},
    {"SULFUR", "SULPHUR"},     {"MUSTACHE", "MOUSTACHE"},    {"CENTER", "CENTRE"},
    {"THEATER", "THEATRE"},    {"DEFENSE", "DEFENCE"},       {"PAJAMA", "PYJAMA"},
    {"ALUMINUM", "ALUMINIUM"},
};

void check_spelling(const std::vector<std::string>& text, std::vector<std::string>& problems) {
  for (int n = 1; n <= static_cast<int>(text.size()); ++n) {
    for (const std::string& word : words_of(text[n - 1])) {
      for (const Spelling& s : kAmericanSpellings) {
        const std::string american = s.american;
        if (word.rfind(american, 0) != 0) continue;
        problems.push_back(at_line(n, "\"" + word +
                                          "\" is the American spelling; the file "
                                          "spells it the British way, \"" +
                                          s.british + word.substr(american.size()) + "\""));
      }
    }
  }
}

// A line the game never shows must say so at a glance: story written there is lost on the player,
// and a phrase there is never guessed.
void check_unseen_lines(const std::vector<std::string>& text, const std::vector<Block>& blocks,
                        std::vector<std::string>& problems) {
  const Block* closing = find_block(blocks, "closing pages");
  if (closing == nullptr || closing->end_marker == 0) return;  // the walk was cut short
  std::vector<int> unseen(std::begin(kUnreadLines), std::end(kUnreadLines));
  for (int n = 1; n <= kLastStoryLine; ++n) {
    if (std::none_of(blocks.begin(), blocks.end(), [n](const Block& b) { return b.holds(n); })) {
      unseen.push_back(n);
    }
  }
  for (const int n : unseen) {
    const std::string& line = text[n - 1];
    if (line.empty() || line == kEndOfData || line.rfind(kFillerMark, 0) == 0) continue;
    problems.push_back(at_line(n,
                               "the game never shows this line, but it does not read as "
                               "filler; begin it with \"" +
                                   kFillerMark + "\" or move its text to a line that is shown"));
  }
}

// Checks the lines of the phrase file, each as split at its line feed (so still holding its
// carriage return), and returns one message per problem, each beginning "line N: ".
std::vector<std::string> check_phrase_file(const std::vector<std::string>& file_lines) {
  std::vector<std::string> problems;
  const int count = static_cast<int>(file_lines.size());
  if (count < kPhraseFileLines) {
    problems.push_back(at_line(count + 1, "missing; the file ends after line " +
                                              std::to_string(count) + " but the game reads " +
                                              std::to_string(kPhraseFileLines)));
  } else if (count > kPhraseFileLines) {
    problems.push_back(at_line(kPhraseFileLines + 1, "the file goes on to line " +
                                                         std::to_string(count) +
                                                         ", but the game reads only 401 lines"));
  }

  std::vector<std::string> text;
  for (int n = 1; n <= kPhraseFileLines; ++n) {
    if (n > count) {
      text.emplace_back();
      continue;
    }
    const std::string& raw = file_lines[n - 1];
    if (!ends_with_carriage_return(raw)) {
      problems.push_back(at_line(n, "does not end with CR LF"));
    }
    text.push_back(without_carriage_return(raw));
    const std::string& line = text.back();
    if (static_cast<int>(line.size()) > kMaxLineLength) {
      problems.push_back(at_line(n, "has " + std::to_string(line.size()) +
                                        " characters; a line holds at most " +
                                        std::to_string(kMaxLineLength)));
    }
    if (std::any_of(line.begin(), line.end(), [](char c) { return c < ' ' || c > '~'; })) {
      problems.push_back(at_line(n, "holds a character that is not plain printable ASCII"));
    }
  }

  const std::vector<Block> blocks = StoryWalk(text, problems).run();
  check_level_four_start(blocks, problems);
  check_night_picture(blocks, problems);
  check_help(text, problems);
  check_phrases(text, problems);
  check_spelling(text, problems);
  check_unseen_lines(text, blocks, problems);
  std::stable_sort(problems.begin(), problems.end(), [](const auto& a, const auto& b) {
    return line_number_of(a) < line_number_of(b);
  });
  return problems;
}

std::string joined(const std::vector<std::string>& problems) {
  std::string all;
  for (const auto& p : problems) all += "\n  " + p;
  return all;
}

const std::vector<std::string>& shipped_phrase_file() {
  static const std::vector<std::string> lines =
      split_at_line_feeds(read_bytes(source_path("data/Text.VKD")));
  return lines;
}

void set_line(std::vector<std::string>& lines, int number, const std::string& text) {
  lines.at(number - 1) = text + "\r";
}

TEST(PhraseFile, ShippedFileFitsTheGame) {
  const auto& lines = shipped_phrase_file();
  ASSERT_FALSE(lines.empty()) << "cannot read " << source_path("data/Text.VKD");
  const auto problems = check_phrase_file(lines);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(PhraseFile, CheckerCatchesBrokenFiles) {
  struct Expected {
    int line;
    std::string words;  // part of the problem reported on that line
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> edit;
    std::vector<Expected> expected;
  };
  const std::string forty_one(41, 'X');
  const std::vector<Case> cases = {
      {"pages after level 3 stop before line 55",
       [](auto& l) { set_line(l, 50, "End of Data"); },
       {{50, "must run on to line 55"}, {55, "not from the pages after level 3"}}},
      {"level 3 text runs over line 55",
       [](auto& l) { set_line(l, 44, "TAVEK looks up anyway."); },
       {{55, "lies inside the level 3 text"}, {41, "level 3 text has"}}},
      {"pages after level 2 reach line 55",
       [](auto& l) {
         set_line(l, 40, "More about the fern.");
         set_line(l, 44, "Even more about the fern.");
       },
       {{55, "not from the pages after level 3"}}},
      {"line 89 starts a block",
       [](auto& l) { set_line(l, 88, "End of Data"); },
       {{89, "first line of the level 7 text"}}},
      {"line 89 inside a level text",
       [](auto& l) { set_line(l, 87, "End of Data"); },
       {{89, "lies inside the level 7 text"}}},
      {"line 89 ends a block",
       [](auto& l) { set_line(l, 89, "End of Data"); },
       {{89, "no text under it"}}},
      {"closing pages run into the help",
       [](auto& l) {
         for (int n = 132; n <= 134; ++n) set_line(l, n, "And they all lived happily.");
       },
       {{135, "past line 134"}}},
      {"level text with no lines",
       [](auto& l) { set_line(l, 13, "End of Data"); },
       {{13, "nothing to show in the level 1 text"}}},
      {"story pages filling their last page",
       [](auto& l) { set_line(l, 23, "End of Data"); },
       {{23, "empty \"Press any key\" page"}}},
      {"line of 41 characters",
       [&](auto& l) { set_line(l, 20, forty_one); },
       {{20, "41 characters"}}},
      {"help line of 40 characters",
       [](auto& l) { set_line(l, 140, std::string(40, 'a')); },
       {{140, "39 columns"}}},
      {"How to play spilling into Training mode",
       [](auto& l) {
         set_line(l, 146, "cursor, and Enter or space");
         set_line(l, 147, "selects. Training: guess phrases.");
       },
       {{146, "\"How to play\" stops mid-sentence"}, {147, "\"Training mode\" starts mid"}}},
      {"phrase without letters",
       [](auto& l) { set_line(l, 175, "3, 2, 1 ... 0!"); },
       {{175, "no letter"}}},
      {"phrase with a per-cent sign",
       [](auto& l) { set_line(l, 250, "100% SURE OF IT"); },
       {{250, "'%', which cannot be typed"}}},
      {"phrase with a double quote",
       [](auto& l) { set_line(l, 320, "SAY \"CHEESE\""); },
       {{320, "'\"', which cannot be typed"}}},
      {"same phrase twice in a pool, other case",
       [](auto& l) { set_line(l, 330, lower_case(without_carriage_return(l[310 - 1]))); },
       {{330, "same phrase as line 310 in the training"}}},
      {"shared line 300 repeated in the Hard pool",
       [](auto& l) { l[250 - 1] = l[300 - 1]; },
       {{300, "same phrase as line 250 in the Hard"}}},
      {"American spellings beside the British ones",
       [](auto& l) {
         set_line(l, 247, "A GALVANIZED WIRE FENCE HUMS QUIETLY");
         set_line(l, 262, "THE SUBMARINE'S PERISCOPE SWIVELED");
         set_line(l, 300, "Fortune favors the bold");
         set_line(l, 218, "SULFUROUS GEYSERS BUBBLE BELOW THE LAIR");
       },
       {{247, "\"GALVANISED\""},
        {262, "\"SWIVELLED\""},
        {300, "\"FAVOURS\""},
        {218, "\"SULPHUROUS\""}}},
      {"story on the lines stepped over after level 8",
       [](auto& l) { set_line(l, 115, "(The countdown waits for the code.)"); },
       {{115, "never shows this line"}}},
      {"a phrase after the training window",
       [](auto& l) { set_line(l, 400, "ONE MORE FOR THE ROAD"); },
       {{400, "never shows this line"}}},
      {"400 lines", [](auto& l) { l.pop_back(); }, {{401, "missing"}}},
      {"402 lines", [](auto& l) { l.push_back("extra\r"); }, {{402, "reads only 401"}}},
      {"line with LF alone",
       [](auto& l) { l[77 - 1] = without_carriage_return(l[77 - 1]); },
       {{77, "CR LF"}}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto lines = shipped_phrase_file();
    c.edit(lines);
    const auto problems = check_phrase_file(lines);
    for (const Expected& e : c.expected) {
      const std::string prefix = at_line(e.line, "");
      const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
        return p.rfind(prefix, 0) == 0 && p.find(e.words) != std::string::npos;
      });
      EXPECT_TRUE(found) << "expected \"" << prefix << "..." << e.words
                         << "...\"; got:" << joined(problems);
    }
  }
}

TEST(ScoreFile, ShippedTableReadsAsFifteenAscendingTimes) {
  constexpr int kEntries = 15;
  const auto lines = split_at_line_feeds(read_bytes(source_path("data/Scores.VKD")));
  ASSERT_EQ(lines.size(), 2u * kEntries) << "a time line and a name line for each entry";

  std::vector<int> times;
  for (int k = 0; k < kEntries; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k + 1));
    ASSERT_TRUE(ends_with_carriage_return(lines[k])) << "time line without CR LF";
    ASSERT_TRUE(ends_with_carriage_return(lines[kEntries + k])) << "name line without CR LF";
    const std::string time_line = without_carriage_return(lines[k]);
    const int time = parse_score_time(time_line);
    ASSERT_NE(time, kUnreadableScoreTime) << "unreadable time line \"" << time_line << "\"";
    // Written as the game writes a number, so that the file stays the same after a rewrite.
    const std::string sign = time < 0 ? "-" : " ";
    EXPECT_EQ(time_line, sign + std::to_string(std::abs(time)) + " ");
    EXPECT_GT(time, 0) << "a time no round can beat";
    times.push_back(time);

    const std::string name_line = without_carriage_return(lines[kEntries + k]);
    const std::string name = parse_score_name(name_line);
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 3u) << "initials \"" << name << "\"";
    EXPECT_EQ(name, name_line) << "a name is written exactly, without blanks or quotes";
    EXPECT_EQ(name.find_first_not_of(kTypeable), std::string::npos) << name;
  }
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "best time first";
}

}  // namespace
