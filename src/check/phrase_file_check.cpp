#include "check/phrase_file_check.hpp"

#include <algorithm>
#include <map>

#include "game/game.hpp"
#include "rounds/character_classes.hpp"

namespace tavek {
namespace {

constexpr int kMaxLineLength = 40;      // a screen row, and the longest phrase a round holds
constexpr int kMaxHelpLineLength = 39;  // help lines are printed from column 2
constexpr int kFirstHelpLine = 135;
constexpr int kLastHelpLine = 160;
constexpr int kFirstPhraseLine = 161;
constexpr int kLastPhraseLine = 399;
constexpr int kUnusedPhraseLine = 200;  // between the Normal and the Hard pool: never guessed

struct Pool {
  const char* name;
  int first;
  int last;
};
// Line 300 belongs to both the Hard and the training window.
constexpr Pool kPools[] = {
    {"Easy", 161, 169}, {"Normal", 170, 199}, {"Hard", 201, 300}, {"training", 300, 399}};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string lower_case(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Whether the line holds a character encoded as UTF-8, which the game shows
// as two or three characters of its own: it reads every byte as one.
bool holds_utf8(const std::string& line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const auto next = static_cast<unsigned char>(line[i + 1]);
    if (lead >= 0xC2 && lead <= 0xF4 && (next & 0xC0) == 0x80) return true;
  }
  return false;
}

void check_characters(int n, const std::string& line, std::vector<DataProblem>& problems) {
  const bool help = n >= kFirstHelpLine && n <= kLastHelpLine;
  const int limit = help ? kMaxHelpLineLength : kMaxLineLength;
  if (static_cast<int>(line.size()) > limit) {
    const std::string what =
        help ? "help line of " + std::to_string(line.size()) + " characters; the help page has " +
                   std::to_string(kMaxHelpLineLength) + " columns"
             : "has " + std::to_string(line.size()) + " characters; a line holds at most " +
                   std::to_string(kMaxLineLength);
    problems.push_back({kPhraseFileName, n, what});
  }
  if (std::any_of(line.begin(), line.end(),
                  [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 127; })) {
    problems.push_back({kPhraseFileName, n, "holds a control character (a tab, say)"});
  }
  if (holds_utf8(line)) {
    problems.push_back({kPhraseFileName, n,
                        "holds UTF-8; the game shows each byte as a character of its own "
                        "(code page 437)"});
  }
}

void check_phrases(const std::vector<std::string>& text, std::vector<DataProblem>& problems) {
  for (int n = kFirstPhraseLine; n <= kLastPhraseLine; ++n) {
    if (n == kUnusedPhraseLine) continue;
    const std::string& phrase = text[n - 1];
    if (std::none_of(phrase.begin(), phrase.end(), is_letter)) {
      problems.push_back(
          {kPhraseFileName, n, "phrase has no letter, so there is nothing to guess"});
    }
    for (char c : phrase) {
      if (kTypedCharacters.find(c) == std::string_view::npos) {
        problems.push_back(
            {kPhraseFileName, n,
             std::string("phrase holds '") + c + "', which cannot be typed or uncovered"});
        break;
      }
    }
  }
  for (const Pool& pool : kPools) {
    std::map<std::string, int> seen;
    for (int n = pool.first; n <= pool.last; ++n) {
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
                        "the file goes on to line " + std::to_string(count) +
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
