#include "check/story_walk.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "game/phrase_lines.hpp"
#include "story/campaign_script.hpp"
#include "story/story_text.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

using phrase_lines::kLevelFourLine;
using phrase_lines::kNightPictureLine;
constexpr int kLastStoryLine = phrase_lines::kStory.last;
constexpr int kLevelFour = kPagesLevel.level;

std::string level_name(int level) { return "level " + std::to_string(level); }

// The edits that turn one text into the other, for short texts.
std::size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A line meant as a marker that the readers do not take for one: "End of
// data", "End of Data " or "End of Dta" (one letter left out, added or
// changed; "End of day" is two, and may be story). The readers match markers
// exactly.
bool looks_like_marker(const std::string& line) {
  static const std::string kMarker = lower_case(kEndOfData);
  if (line == kEndOfData || line.size() > 2 * kMarker.size()) return false;
  std::string squeezed;
  for (const char c : lower_case(line)) {
    if (!std::isspace(static_cast<unsigned char>(c))) squeezed += c;
  }
  return squeezed == "endofdata" || edit_distance(lower_case(line), kMarker) <= 1;
}

// The walk ends where the story runs past its last line.
struct RanIntoHelp {};

// Notes what the readers show, block by block.
class StoryWalk final : public StoryTextShow {
 public:
  StoryWalk(const std::vector<std::string>& text, const std::string& file_name,
            std::vector<DataProblem>& problems)
      : m_file(file_name), m_problems(problems) {
    for (int n = 1; n <= kPhraseLines && n <= static_cast<int>(text.size()); ++n) {
      m_lines[n] = text[n - 1];
    }
  }

  // The campaign's own script says which reader reads next, and how far the
  // story line moves on before it.
  std::vector<StoryBlock> run() {
    std::string after = "opening pages";
    try {
      for (const CampaignStep& step : kCampaignScript) {
        m_state.StoryLine += step.line_step;
        if (step.kind == CampaignStepKind::kStoryPages) {
          read(after, StoryBlockKind::kPages);
          if (step.level != 0) after = "pages after " + level_name(step.level);
        } else if (step.kind == CampaignStepKind::kLevel) {
          const std::string level = level_name(step.level);
          if (step.opening == LevelOpening::kLineAndRocket) {
            single_line(level + " line");
          } else {
            read(level + " text", StoryBlockKind::kLevelText);
          }
          after = "pages after " + level;
        } else {
          after = "closing pages";
        }
      }
    } catch (const RanIntoHelp&) {
    }
    return m_blocks;
  }

  // Where in the problems the first misspelt marker was told, if one was.
  std::optional<std::size_t> misspelt_marker() const { return m_misspelt_marker; }

  void show_line(int) override {
    const int line = m_state.StoryLine;
    into_help(line);
    if (m_shown_in_block == 0) {
      m_block.first = line;
      if (m_lines[line] == kEndOfData) {
        report(line, "nothing to show in the " + m_block.name +
                         ": the game shows this \"End of Data\" as text");
      }
    }
    if (looks_like_marker(m_lines[line])) {
      if (!m_misspelt_marker) m_misspelt_marker = m_problems.size();
      report(line, "\"" + readable(m_lines[line]) + "\" is shown as text in the " + m_block.name +
                       ": a block ends only at a line that reads exactly \"" + kEndOfData +
                       "\", letter case and blanks included");
    }
    m_block.last = line;
    m_night_page_begun = false;
    ++m_shown_in_block;
    ++m_shown_on_page;
  }

  // A page that filled up exactly gets a second, empty "Press any key". (A
  // night picture with nothing under it is a fault of line 89, told apart.)
  void page_prompt() override {
    if (m_shown_on_page == 0 && !m_night_page_begun) {
      report(m_state.StoryLine,
             "the " + m_block.name +
                 " fill their last page exactly, so an empty \"Press any key\" page follows");
    }
    m_shown_on_page = 0;
  }
  void caption_wait() override {}
  void night_page() override { m_night_page_begun = true; }

  // The level 4 text runs on from the pages, as a block of its own.
  void pages_level() override {
    const std::string pages = m_block.name;
    m_blocks.push_back(m_block);
    read(level_name(kLevelFour) + " text", StoryBlockKind::kLevelText, pages);
  }

 private:
  void report(int line, const std::string& message) {
    m_problems.push_back({m_file, line, message});
  }

  // The readers stop only at a marker, so a missing one sends them into the
  // help text.
  void into_help(int line) {
    if (line <= kLastStoryLine) return;
    report(line, "the story reads past line " + std::to_string(kLastStoryLine) +
                     " into the help text; an \"" + kEndOfData + "\" is missing");
    throw RanIntoHelp{};
  }

  void begin(const std::string& name, StoryBlockKind kind, const std::string& started_by) {
    m_block = StoryBlock{};
    m_block.name = name;
    m_block.kind = kind;
    m_block.started_by = started_by;
    m_block.first = m_state.StoryLine;
    m_shown_in_block = 0;
    m_shown_on_page = 0;
    m_night_page_begun = false;
  }

  void read(const std::string& name, StoryBlockKind kind, const std::string& started_by = "") {
    begin(name, kind, started_by);
    const int blocks_before = static_cast<int>(m_blocks.size());
    if (kind == StoryBlockKind::kPages) {
      read_story_pages(m_lines, m_state, *this);
    } else {
      read_level_text(m_lines, m_state, *this);
    }
    // Pages that ran on into level 4 are noted already, and the level's text
    // after them.
    if (static_cast<int>(m_blocks.size()) != blocks_before) return;
    into_help(m_state.StoryLine);
    m_block.end_marker = m_lines[m_state.StoryLine] == kEndOfData ? m_state.StoryLine : 0;
    m_blocks.push_back(m_block);
  }

  // Level 8 shows one line alone over the launch pad, with no reader.
  void single_line(const std::string& name) {
    begin(name, StoryBlockKind::kSingleLine, "");
    show_line(0);
    m_blocks.push_back(m_block);
  }

  PhraseLines m_lines;
  CampaignState m_state;
  const std::string& m_file;
  std::vector<DataProblem>& m_problems;
  std::optional<std::size_t> m_misspelt_marker;
  std::vector<StoryBlock> m_blocks;
  StoryBlock m_block;
  int m_shown_in_block = 0;
  int m_shown_on_page = 0;
  bool m_night_page_begun = false;
};
const StoryBlock* find_block(const std::vector<StoryBlock>& blocks, const std::string& name) {
  const auto it = std::find_if(blocks.begin(), blocks.end(),
                               [&](const StoryBlock& b) { return b.name == name; });
  return it == blocks.end() ? nullptr : &*it;
}

std::string range_of(const StoryBlock& block) {
  return "lines " + std::to_string(block.first) + "-" +
         std::to_string(std::max(block.last, block.end_marker));
}

// Where the level 4 text does not start from the pages after level 3, the
// blocks before it have shifted.
constexpr const char* kShifted =
    "; one \"End of Data\" too many or too few before it shifts every block after it";

void check_level_four_start(const std::vector<StoryBlock>& blocks, const std::string& file,
                            std::vector<DataProblem>& problems) {
  const std::string pages_before = "pages after " + level_name(kLevelFour - 1);
  const StoryBlock* before = find_block(blocks, pages_before);
  if (before != nullptr && before->end_marker != 0) {
    problems.push_back({file, before->end_marker,
                        "the " + pages_before + " end here, but they must run on to line " +
                            std::to_string(kLevelFourLine) + ", where level 4 begins" + kShifted});
  }
  const auto holder = std::find_if(blocks.begin(), blocks.end(),
                                   [](const StoryBlock& b) { return b.holds(kLevelFourLine); });
  if (holder == blocks.end()) {
    problems.push_back(
        {file, kLevelFourLine, "the story never reaches it, so level 4 never starts"});
  } else if (holder->name != level_name(kLevelFour) + " text" || holder->first != kLevelFourLine) {
    problems.push_back({file, kLevelFourLine,
                        "lies inside the " + holder->name + " (" + range_of(*holder) +
                            "); it must be the first line of level 4"});
  } else if (holder->started_by != pages_before) {
    problems.push_back({file, kLevelFourLine,
                        "level 4 starts from the " + holder->started_by + ", not from the " +
                            pages_before + kShifted});
  }
}

void check_night_picture(const std::vector<StoryBlock>& blocks, const std::string& file,
                         std::vector<DataProblem>& problems) {
  const auto holder = std::find_if(blocks.begin(), blocks.end(),
                                   [](const StoryBlock& b) { return b.holds(kNightPictureLine); });
  if (holder == blocks.end()) {
    problems.push_back(
        {file, kNightPictureLine, "the story never reaches it, so story picture 5 never shows"});
    return;
  }
  const auto level_four = std::find_if(blocks.begin(), blocks.end(), [](const StoryBlock& b) {
    return b.name == level_name(kLevelFour) + " text";
  });
  const bool after_level_four = level_four != blocks.end() && holder > level_four;
  if (holder->first == kNightPictureLine) {
    problems.push_back({file, kNightPictureLine,
                        "is the first line of the " + holder->name +
                            "; no reader checks a block's first line, so story picture 5 "
                            "never shows"});
  } else if (holder->kind != StoryBlockKind::kPages || !after_level_four) {
    problems.push_back({file, kNightPictureLine,
                        "lies inside the " + holder->name + " (" + range_of(*holder) +
                            "); it must lie in story pages after level 4"});
  } else if (holder->end_marker == kNightPictureLine) {
    problems.push_back(
        {file, kNightPictureLine,
         "ends the " + holder->name + ", so story picture 5 comes up with no text under it"});
  }
}

// A misspelt marker leaves its block running on into the next, so every
// block after it is read one block late, and the story's later problems
// mostly follow from it. Its own message says so, so that a player mends it
// first rather than each of the others.
void say_what_follows(std::vector<DataProblem>& problems, std::size_t marker) {
  const int line = problems[marker].line;
  const auto after = std::count_if(
      problems.begin() + static_cast<std::ptrdiff_t>(marker), problems.end(),
      [&](const DataProblem& p) { return p.file == problems[marker].file && p.line > line; });
  if (after == 0) return;
  const std::string count =
      after == 1 ? "the story's one problem after it likely follows"
                 : "the story's " + std::to_string(after) + " problems after it likely follow";
  problems[marker].message += "; " + count + " from this one: mend it first, then check again";
}

}  // namespace

std::vector<StoryBlock> walk_story(const std::vector<std::string>& text,
                                   const std::string& file_name,
                                   std::vector<DataProblem>& problems) {
  StoryWalk walk(text, file_name, problems);
  std::vector<StoryBlock> blocks = walk.run();
  check_level_four_start(blocks, file_name, problems);
  check_night_picture(blocks, file_name, problems);
  if (const auto marker = walk.misspelt_marker()) say_what_follows(problems, *marker);
  return blocks;
}

}  // namespace tavek
