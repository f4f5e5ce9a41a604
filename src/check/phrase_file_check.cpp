#include "check/phrase_file_check.hpp"

#include <algorithm>
#include <iterator>
#include <map>

#include "game/game.hpp"
#include "game/phrase_lines.hpp"
#include "game/text_file.hpp"
#include "rounds/character_classes.hpp"
#include "services/game_folder.hpp"
#include "text/ascii.hpp"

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

// The length of the UTF-8 character that `lead` starts, or 0 if no
// character starts with it.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The UTF-8 character that starts at `at`, or "" if none does there.
std::string utf8_at(const std::string& line, std::size_t at) {
  const std::size_t length = utf8_length(static_cast<unsigned char>(line[at]));
  if (length == 0 || at + length > line.size()) return "";
  for (std::size_t i = at + 1; i < at + length; ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) return "";
  }
  return line.substr(at, length);
}

// The first character encoded as UTF-8 in the line, which the game shows as
// two or more characters of its own since it reads every byte as one; ""
// when there is none.
std::string first_utf8(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (std::string character = utf8_at(line, i); !character.empty()) return character;
  }
  return "";
}

// A UTF-8 character as the player typed it, in quotes, when a terminal shows
// it as a letter or a sign; otherwise its bytes. Controls, marks that
// change how text around them is shown, and malformed or overlong forms are
// shown as bytes.
std::string as_typed(const std::string& utf8) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  char32_t code = 0;
  if (utf8.size() == 2) code = (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
  if (utf8.size() == 3) code = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
  if (utf8.size() == 4) {
    code = (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
           (byte(3) & 0x3Fu);
  }
  const std::size_t shortest = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  const bool shown = shortest == utf8.size() && code >= 0xA0 && code <= 0x10FFFF &&
                     !(code >= 0xD800 && code <= 0xDFFF) && code != 0xAD &&
                     !(code >= 0x2000 && code <= 0x200F) && !(code >= 0x2028 && code <= 0x202F) &&
                     !(code >= 0x2060 && code <= 0x206F) && code != 0xFEFF;
  return shown ? "\"" + utf8 + "\" (" + readable(utf8) + ")" : readable(utf8);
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
    const std::string what = *control == '\t'
                                 ? "a tab, which the game shows as a symbol: use blanks instead"
                                 : "a control character, " + readable(std::string(1, *control)) +
                                       ", which the game shows as a symbol";
    problems.push_back({kPhraseFileName, n, "holds " + what + ": \"" + readable(line) + "\""});
  }
  if (const std::string utf8 = first_utf8(line); !utf8.empty()) {
    problems.push_back({kPhraseFileName, n,
                        "holds " + as_typed(utf8) + ", which the game shows as " +
                            std::to_string(utf8.size()) +
                            " characters of its own: write plain ASCII (A-Z without accents, "
                            "' and \" for quotes)"});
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
    for (std::size_t i = 0; i < phrase.size(); ++i) {
      const char c = phrase[i];
      if (kTypedCharacters.find(c) != std::string_view::npos) continue;
      const std::string utf8 = utf8_at(phrase, i);
      const std::string what =
          !utf8.empty() ? as_typed(utf8) +
                              ", which cannot be typed or "
                              "uncovered: use plain A-Z"
          : static_cast<unsigned char>(c) >= 0x80
              ? "the byte " + readable(std::string(1, c)) +
                    ", which cannot be typed or uncovered: use plain A-Z"
              : "'" + readable(std::string(1, c)) + "', which cannot be typed or uncovered";
      problems.push_back({kPhraseFileName, n, "phrase holds " + what});
      break;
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
