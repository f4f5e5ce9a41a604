// Checks the texts that ship with the game against the way the game reads them.
//
// data/Text.VKD is the game's whole text store. The campaign walks it from line 1 with two
// readers that stop only at a line "End of Data" (and the page reader also at line 55, where
// level 4 begins), so a marker in the wrong place silently shifts every later block. The game's
// own checker (the one `tavek --check-data` runs) walks the file with the campaign's own script
// and reports each problem with its line number; this test adds the rules of the shipped file's
// own style: CR LF line ends, plain ASCII, level texts of two to six lines, captions and pages
// that end at the end of a sentence, help topics that begin and end with their sentences, British
// spelling and filler on the lines no one sees.
//
// The whole file keeps to British spelling (GALVANISED, FAVOURS, SWIVELLED, SULPHUROUS), the
// spelling of the story's own voice. A guesser who meets COLOUR in one phrase counts on the U in
// the next, so a single American form in the pools would trap the player.
//
// data/Scores.VKD is the default table of best times, read once at start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "check/phrase_file_check.hpp"
#include "game/game.hpp"
#include "game/phrase_lines.hpp"
#include "story/campaign_script.hpp"
#include "training/score_file.hpp"

namespace {

using tavek::kUnreadableScoreTime;
using tavek::parse_score_name;
using tavek::parse_score_time;

namespace line_map = tavek::phrase_lines;
constexpr int kPhraseFileLines = tavek::kPhraseLines;
constexpr int kLastStoryLine = line_map::kStory.last;  // the help texts start on the next line
constexpr int kMinLevelTextLines = 2;
constexpr int kMaxLevelTextLines = 6;
const std::string kEndOfData = tavek::kEndOfData;
const std::string kFillerMark = "--";  // begins a line that no player ever sees

// Lines after the help outside every window the game reads from: between the Normal and the Hard
// pool, and after the training pool.
std::vector<int> unread_lines() {
  std::vector<int> unread;
  for (int n = line_map::kHelp.last + 1; n <= kPhraseFileLines; ++n) {
    const bool pooled = line_map::kEasyPhrases.holds(n) || line_map::kNormalPhrases.holds(n) ||
                        line_map::kHardPhrases.holds(n) || line_map::kTrainingPhrases.holds(n);
    if (!pooled) unread.push_back(n);
  }
  return unread;
}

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

std::string at_line(int number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

int line_number_of(const std::string& problem) {
  return std::stoi(problem.substr(std::string("line ").size()));
}

using Block = tavek::StoryBlock;

const Block* find_block(const std::vector<Block>& blocks, const std::string& name) {
  const auto it =
      std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.name == name; });
  return it == blocks.end() ? nullptr : &*it;
}

void check_level_text_lengths(const std::vector<Block>& blocks,
                              std::vector<std::string>& problems) {
  for (const Block& block : blocks) {
    if (block.kind != tavek::StoryBlockKind::kLevelText || block.end_marker == 0) continue;
    const int count = block.last - block.first + 1;
    if (count < kMinLevelTextLines || count > kMaxLevelTextLines) {
      problems.push_back(at_line(
          block.first, "the " + block.name + " has " + std::to_string(count) +
                           " lines; a level text needs " + std::to_string(kMinLevelTextLines) +
                           " to " + std::to_string(kMaxLevelTextLines)));
    }
  }
}

void check_help(const std::vector<std::string>& text, std::vector<std::string>& problems) {
  struct Topic {
    const char* name;
    line_map::LineRange lines;
  };
  const Topic topics[] = {{"How to play", line_map::kHowToPlayHelp},
                          {"Training mode", line_map::kTrainingHelp},
                          {"Story mode", line_map::kStoryHelp},
                          {"2 player mode", line_map::kTwoPlayerHelp}};
  for (const Topic& topic : topics) {
    // A topic's lines are fixed, so text that is one line too long or too short spills into
    // its neighbour: the sentences then no longer begin and end on the topic's own lines.
    const std::string& opening = text[topic.lines.first - 1];
    if (opening.empty() || !std::isupper(static_cast<unsigned char>(opening[0]))) {
      problems.push_back(at_line(topic.lines.first, std::string("\"") + topic.name +
                                                        "\" starts mid-sentence; text of the topic "
                                                        "before may have spilled into it"));
    }
    const std::string& closing = text[topic.lines.last - 1];
    if (closing.empty() || std::string(".!?").find(closing.back()) == std::string::npos) {
      problems.push_back(at_line(topic.lines.last, std::string("\"") + topic.name +
                                                       "\" stops mid-sentence; its text may run on "
                                                       "into the next lines"));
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

// The characters that may end the last line a player sees before a wait for a key: a sentence
// or a clause is over there, or a line of speech or a lead-in to the phrase ends.
const std::string kSentenceEnds = ".!?:\"";

// Whether a line can open a caption or a page: it begins a sentence, with a capital letter, a
// digit or a quote. A line that ends in a quote may still close only part of a sentence
// ("Run!" | cries TAVEK), so the line after the wait is read as well.
bool begins_sentence(const std::string& line) {
  if (line.empty()) return false;
  const auto first = static_cast<unsigned char>(line.front());
  return std::isupper(first) || std::isdigit(first) || first == '"' || first == '\'';
}

// Each caption pair of a level text and each page of story text ends at the end of a sentence
// and the next one begins a sentence, so no sentence breaks off at a wait for a key and goes on
// after it.
void check_sentences_at_waits(const std::vector<std::string>& text,
                              const std::vector<Block>& blocks,
                              std::vector<std::string>& problems) {
  for (const Block& block : blocks) {
    const bool pages = block.kind == tavek::StoryBlockKind::kPages;
    const int shown = pages ? 6 : 2;  // the lines a page or a caption holds
    const std::string what =
        std::string(" in the ") + block.name + ": " + (pages ? "a page" : "a caption pair");
    int row = 0;
    for (int n = block.first; n <= block.last; ++n) {
      const std::string& line = text[n - 1];
      if (row == 0 && !begins_sentence(line)) {
        problems.push_back(at_line(n, "a sentence goes on here after a wait for a key," + what +
                                          " must begin with a capital, a digit or a quote"));
      }
      ++row;
      // The night picture clears the page before line 89 and starts a new one with it.
      const bool night_next = pages && n + 1 == tavek::phrase_lines::kNightPictureLine;
      if (row < shown && n < block.last && !night_next) continue;
      row = 0;
      if (!line.empty() && kSentenceEnds.find(line.back()) != std::string::npos) continue;
      std::string message = "a key is awaited here mid-sentence,";
      message += what;
      message += " must end with one of ";
      problems.push_back(at_line(n, message + kSentenceEnds));
    }
  }
}

// A line the game never shows must say so at a glance: story written there is lost on the player,
// and a phrase there is never guessed.
void check_unseen_lines(const std::vector<std::string>& text, const std::vector<Block>& blocks,
                        std::vector<std::string>& problems) {
  const Block* closing = find_block(blocks, "closing pages");
  if (closing == nullptr || closing->end_marker == 0) return;  // the walk was cut short
  std::vector<int> unseen = unread_lines();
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
  std::vector<std::string> lines;
  for (int n = 1; n <= static_cast<int>(file_lines.size()); ++n) {
    const std::string& raw = file_lines[n - 1];
    if (n <= kPhraseFileLines && !ends_with_carriage_return(raw)) {
      problems.push_back(at_line(n, "does not end with CR LF"));
    }
    lines.push_back(without_carriage_return(raw));
    const std::string& line = lines.back();
    if (std::any_of(line.begin(), line.end(), [](char c) { return c < ' ' || c > '~'; })) {
      problems.push_back(at_line(n, "holds a character that is not plain printable ASCII"));
    }
  }

  const tavek::PhraseFileCheck check = tavek::check_phrase_lines(lines);
  for (const tavek::DataProblem& p : check.problems) problems.push_back(at_line(p.line, p.message));
  check_level_text_lengths(check.blocks, problems);
  check_help(check.text, problems);
  check_spelling(check.text, problems);
  check_unseen_lines(check.text, check.blocks, problems);
  check_sentences_at_waits(check.text, check.blocks, problems);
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

TEST(PhraseFile, StyleCheckCatchesBrokenFiles) {
  struct Expected {
    int line;
    std::string words;  // part of the problem reported on that line
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> edit;
    std::vector<Expected> expected;
  };
  // The checker's own rules have their cases with the checker; these are the rules of the
  // shipped file's style.
  const std::vector<Case> cases = {
      {"level 3 text runs over line 55",
       [](auto& l) { set_line(l, 44, "TAVEK looks up anyway."); },
       {{41, "level 3 text has"}}},
      {"How to play spilling into Training mode",
       [](auto& l) {
         set_line(l, 146, "cursor, and Enter or space");
         set_line(l, 147, "selects. Training: guess phrases.");
       },
       {{146, "\"How to play\" stops mid-sentence"}, {147, "\"Training mode\" starts mid"}}},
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
      {"captions and pages that break off mid-sentence",
       [](auto& l) {
         set_line(l, 14, "HQ. An envelope hops into his");
         set_line(l, 15, "hand. Read it before you cross");
         set_line(l, 6, "holiday, so the job is");
         set_line(l, 88, "- The Chief");
       },
       {{14, "mid-sentence, in the level 1 text: a caption pair"},
        {15, "in the level 1 text"},
        {6, "mid-sentence, in the opening pages: a page"},
        {88, "in the pages after level 6: a page"}}},
      {"a line of speech that a wait cuts from its speaker",
       [](auto& l) {
         set_line(l, 101, "\"Hand over that map or I shoot!\"");
         set_line(l, 102, "squeaks Smidge. TAVEK spells his reply:");
         set_line(l, 7, "(every letter we send you hides a code");
       },
       {{102, "goes on here after a wait for a key, in the level 7 text: a caption pair"},
        {7, "in the opening pages: a page must begin"}}},
      {"a phrase after the training window",
       [](auto& l) { set_line(l, 400, "ONE MORE FOR THE ROAD"); },
       {{400, "never shows this line"}}},
      {"line with LF alone",
       [](auto& l) { l[77 - 1] = without_carriage_return(l[77 - 1]); },
       {{77, "CR LF"}}},
      {"a tab in the story",
       [](auto& l) { set_line(l, 5, "Tea\ttime"); },
       {{5, "printable ASCII"}}},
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
