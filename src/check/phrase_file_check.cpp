#include "check/phrase_file_check.hpp"

#include <algorithm>
#include <iterator>
#include <map>

#include "game/game.hpp"
#include "game/phrase_lines.hpp"
#include "rounds/character_classes.hpp"
#include "services/game_folder.hpp"

namespace tavek {
namespace {

constexpr int kMaxLineLength = 40;      // a screen row, and the longest phrase a round holds
constexpr int kMaxHelpLineLength = 39;  // help lines are printed from column 2

struct Pool {
  const char* name;
  phrase_lines::LineRange lines;
};
constexpr Pool kPools[] = {{"Easy", phrase_lines::kEasyPhrases},
                           {"Normal", phrase_lines::kNormalPhrases},
                           {"Hard", phrase_lines::kHardPhrases},
                           {"training", phrase_lines::kTrainingPhrases}};

// Whether some pool guesses the line: line 200, between the Normal and the
// Hard pool, is never guessed.
bool in_a_pool(int line) {
  return std::any_of(std::begin(kPools), std::end(kPools),
                     [line](const Pool& pool) { return pool.lines.holds(line); });
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string lower_case(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The first character encoded as UTF-8 in the line, which the game shows as
// two or three characters of its own since it reads every byte as one; ""
// when there is none.
std::string first_utf8(const std::string& line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0xC2 || lead > 0xF4) continue;
    std::size_t end = i + 1;
    while (end < line.size() && end < i + 4 &&
           (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) {
      ++end;
    }
    if (end > i + 1) return line.substr(i, end - i);
  }
  return "";
}

bool is_control(char c) { return static_cast<unsigned char>(c) < ' ' || c == 127; }

void check_characters(int n, const std::string& line, std::vector<DataProblem>& problems) {
  const bool help = phrase_lines::kHelp.holds(n);
  const int limit = help ? kMaxHelpLineLength : kMaxLineLength;
  if (static_cast<int>(line.size()) > limit) {
    // The game's reader keeps the first 4096 bytes of a longer line.
    const std::string size = (line.size() >= kMaxTextLineBytes ? "at least " : "") +
                             std::to_string(line.size()) + " characters";
    const std::string what =
        help ? "help line of " + size + "; the help page has " +
                   std::to_string(kMaxHelpLineLength) + " columns"
             : "has " + size + "; a line holds at most " + std::to_string(kMaxLineLength);
    problems.push_back({kPhraseFileName, n, what});
  }
  const auto control = std::find_if(line.begin(), line.end(), is_control);
  if (control != line.end()) {
    problems.push_back({kPhraseFileName, n,
                        "holds a control character, " + readable(std::string(1, *control)) +
                            ", which the game shows as a symbol: \"" + readable(line) + "\""});
  }
  if (const std::string utf8 = first_utf8(line); !utf8.empty()) {
    problems.push_back({kPhraseFileName, n,
                        "holds UTF-8 (" + readable(utf8) +
                            "); the game shows each byte as a character of its own "
                            "(code page 437)"});
  }
}

void check_phrases(const std::vector<std::string>& text, std::vector<DataProblem>& problems) {
  for (int n = phrase_lines::kPhrases.first; n <= phrase_lines::kPhrases.last; ++n) {
    if (!in_a_pool(n)) continue;
    const std::string& phrase = text[n - 1];
    if (std::none_of(phrase.begin(), phrase.end(), is_letter)) {
      problems.push_back(
          {kPhraseFileName, n, "phrase has no letter, so there is nothing to guess"});
    }
    for (char c : phrase) {
      if (kTypedCharacters.find(c) == std::string_view::npos) {
        problems.push_back({kPhraseFileName, n,
                            "phrase holds '" + readable(std::string(1, c)) +
                                "', which cannot be typed or uncovered"});
        break;
      }
    }
  }
  for (const Pool& pool : kPools) {
    std::map<std::string, int> seen;
    for (int n = pool.lines.first; n <= pool.lines.last; ++n) {
      const auto [where, fresh] = seen.emplace(lower_case(text[n - 1]), n);
      if (!fresh) {
        problems.push_back({kPhraseFileName, n,
                            "the same phrase as line " + std::to_string(where->second) +
                                " in the " + pool.name + " phrases"});
      }
    }
  }
}

}  // namespace

PhraseFileCheck check_phrase_lines(const std::vector<std::string>& lines) {
  PhraseFileCheck check;
  std::vector<DataProblem>& problems = check.problems;
  const int count = static_cast<int>(lines.size());
  if (count < kPhraseLines) {
    problems.push_back({kPhraseFileName, count + 1,
                        "missing; the file ends after line " + std::to_string(count) +
                            " but the game reads " + std::to_string(kPhraseLines) +
                            " (it stops with \"Input past end of file\")"});
  } else if (count > kPhraseLines) {
    problems.push_back({kPhraseFileName, kPhraseLines + 1,
                        "the file goes on past line " + std::to_string(kPhraseLines) +
                            ", but the game reads only " + std::to_string(kPhraseLines) +
                            " lines"});
  }
  for (int n = 1; n <= kPhraseLines; ++n) {
    check.text.push_back(n <= count ? lines[n - 1] : std::string());
    check_characters(n, check.text.back(), problems);
  }
  check.blocks = walk_story(check.text, kPhraseFileName, problems);
  check_phrases(check.text, problems);
  sort_problems(problems);
  return check;
}

}  // namespace tavek
