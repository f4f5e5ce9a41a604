#include "check/story_walk.hpp"

#include <algorithm>

#include "story/campaign_script.hpp"

namespace tavek {
namespace {

constexpr int kLevelFourLine = kPagesLevelLine;
constexpr int kLevelFour = kPagesLevel.level;
constexpr int kLinesPerPage = 6;  // story pages fill text rows 14 to 19

StoryBlock new_block(const std::string& name, StoryBlockKind kind) {
  StoryBlock block;
  block.name = name;
  block.kind = kind;
  return block;
}

std::string level_name(int level) { return "level " + std::to_string(level); }

class StoryWalk {
 public:
  StoryWalk(const std::vector<std::string>& text, const std::string& file_name,
            std::vector<DataProblem>& problems)
      : m_text(text), m_file(file_name), m_problems(problems) {}

  // The campaign's own script says which reader reads next, and how far the
  // story line moves on before it.
  std::vector<StoryBlock> run() {
    std::string after = "opening pages";
    for (const CampaignStep& step : kCampaignScript) {
      m_story_line += step.line_step;
      if (step.kind == CampaignStepKind::kStoryPages) {
        pages(after);
        if (step.level != 0) after = "pages after " + level_name(step.level);
      } else if (step.kind == CampaignStepKind::kLevel) {
        const std::string level = level_name(step.level);
        if (step.opening == LevelOpening::kLineAndRocket) {
          single_line(level + " line");
        } else {
          level_text(level + " text");
        }
        after = "pages after " + level;
      } else {
        after = "closing pages";
      }
    }
    return m_blocks;
  }

 private:
  void report(int line, const std::string& message) {
    m_problems.push_back({m_file, line, message});
  }

  // The readers stop only at a marker, so a missing one sends them into the
  // help text.
  bool read(int line) {
    if (m_stopped) return false;
    if (line > kLastStoryLine) {
      report(line, "the story reads past line " + std::to_string(kLastStoryLine) +
                       " into the help text; an \"End of Data\" is missing");
      m_stopped = true;
      return false;
    }
    return true;
  }

  const std::string& line_text(int line) const {
    static const std::string kNone;
    return line >= 1 && line <= static_cast<int>(m_text.size()) ? m_text[line - 1] : kNone;
  }

  bool is_marker(int line) { return read(line) && line_text(line) == kEndOfData; }

  // Every reader shows the line it starts on without looking at it.
  bool start_block(StoryBlock& block) {
    block.first = m_story_line;
    if (!read(m_story_line)) return false;
    if (line_text(m_story_line) == kEndOfData) {
      report(m_story_line, "nothing to show in the " + block.name +
                               ": the game shows this \"End of Data\" as text");
    }
    return true;
  }

  // A page segment that fills its last page exactly gets a second, empty
  // "Press any key" page.
  void check_page_segment(int shown, int line, const std::string& name) {
    if (shown > 0 && shown % kLinesPerPage == 0) {
      report(line, "the " + name +
                       " fill their last page exactly, so an empty \"Press any key\" page "
                       "follows");
    }
  }

  void pages(const std::string& name) {
    StoryBlock block = new_block(name, StoryBlockKind::kPages);
    if (!start_block(block)) return;
    int shown = 0;
    while (true) {
      if (!read(m_story_line)) return;
      block.last = m_story_line;
      ++shown;
      ++m_story_line;
      if (m_story_line == kNightPictureLine) {
        check_page_segment(shown, m_story_line, name);
        shown = 0;
      }
      if (m_story_line == kLevelFourLine) {
        check_page_segment(shown, m_story_line, name);
        m_blocks.push_back(block);
        level_text(level_name(kLevelFour) + " text", name);
        return;  // after level 4 the page reader does not go on
      }
      if (is_marker(m_story_line)) {
        check_page_segment(shown, m_story_line, name);
        block.end_marker = m_story_line;
        m_blocks.push_back(block);
        return;
      }
      if (m_stopped) return;
    }
  }

  void level_text(const std::string& name, const std::string& started_by = "") {
    StoryBlock block = new_block(name, StoryBlockKind::kLevelText);
    block.started_by = started_by;
    if (!start_block(block)) return;
    while (true) {
      if (!read(m_story_line)) return;
      block.last = m_story_line;
      ++m_story_line;
      if (is_marker(m_story_line)) break;
      if (m_stopped) return;
    }
    block.end_marker = m_story_line;
    m_blocks.push_back(block);
  }

  // Level 8 shows one line alone over the launch pad, with no reader.
  void single_line(const std::string& name) {
    StoryBlock block = new_block(name, StoryBlockKind::kSingleLine);
    if (!start_block(block)) return;
    block.last = m_story_line;
    m_blocks.push_back(block);
  }

  const std::vector<std::string>& m_text;
  const std::string& m_file;
  std::vector<DataProblem>& m_problems;
  std::vector<StoryBlock> m_blocks;
  int m_story_line = 1;
  bool m_stopped = false;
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

void check_level_four_start(const std::vector<StoryBlock>& blocks, const std::string& file,
                            std::vector<DataProblem>& problems) {
  const std::string pages_before = "pages after " + level_name(kLevelFour - 1);
  const StoryBlock* before = find_block(blocks, pages_before);
  if (before != nullptr && before->end_marker != 0) {
    problems.push_back({file, before->end_marker,
                        "the " + pages_before + " end here, but they must run on to line " +
                            std::to_string(kLevelFourLine) + ", where level 4 begins"});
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
    problems.push_back(
        {file, kLevelFourLine,
         "level 4 starts from the " + holder->started_by + ", not from the " + pages_before});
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

}  // namespace

std::vector<StoryBlock> walk_story(const std::vector<std::string>& text,
                                   const std::string& file_name,
                                   std::vector<DataProblem>& problems) {
  std::vector<StoryBlock> blocks = StoryWalk(text, file_name, problems).run();
  check_level_four_start(blocks, file_name, problems);
  check_night_picture(blocks, file_name, problems);
  return blocks;
}

}  // namespace tavek
