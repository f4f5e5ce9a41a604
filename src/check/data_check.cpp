#include "check/data_check.hpp"

#include "check/phrase_file_check.hpp"
#include "check/picture_check.hpp"
#include "check/score_file_check.hpp"
#include "formats/picture_file.hpp"
#include "formats/regular_file.hpp"
#include "game/game.hpp"
#include "game/text_file.hpp"
#include "screen/screen.hpp"
#include "services/errors.hpp"
#include "services/game_folder.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

constexpr const char* kMissing = "missing; the game stops with \"File not found\"";
constexpr int kScoreLines = 2 * kScoreEntries;
// One byte past a whole picture tells a longer file from a whole one.
constexpr std::size_t kPictureBytesRead = kPictureHeaderBytes + kScreenBytes + 1;

void add(std::vector<DataProblem>& problems, std::vector<DataProblem> more) {
  problems.insert(problems.end(), more.begin(), more.end());
}

// The lines of a text file that the game reads, `count` of them, read by the
// game's own reader: each line as the game bounds it, and no more of the file
// than the game reads. Fewer when the file ends first, and an empty line more
// when it goes on after them. Nothing when the game could not open or read
// the file, which goes into `problems`.
std::optional<std::vector<std::string>> text_lines(const GameFolder& folder, const char* name,
                                                   int count, std::size_t max_bytes,
                                                   std::vector<DataProblem>& problems) {
  std::vector<std::string> lines;
  try {
    TextFile file(folder, name, max_bytes);
    while (static_cast<int>(lines.size()) < count) lines.push_back(file.read_line());
    if (!file.at_end()) lines.emplace_back();
  } catch (const FatalError& error) {
    if (error.message() == fatal::kInputPastEnd) return lines;
    problems.push_back({name, 0,
                        error.message() == fatal::kFileNotFound
                            ? kMissing
                            : "cannot be read; the game stops with \"" + error.message() + "\""});
    return std::nullopt;
  }
  return lines;
}

}  // namespace

std::vector<DataProblem> check_game_folder(const std::filesystem::path& dir) {
  const GameFolder folder(dir);
  std::vector<DataProblem> problems;
  if (const auto lines =
          text_lines(folder, kPhraseFileName, kPhraseLines, kMaxPhraseFileBytes, problems)) {
    add(problems, check_phrase_lines(*lines).problems);
  }
  if (const auto lines =
          text_lines(folder, kScoreFileName, kScoreLines, kMaxScoreFileBytes, problems)) {
    add(problems, check_score_lines(*lines));
  }
  for (const char* name : kGamePictures) {
    const std::optional<std::filesystem::path> path = folder.find(name);
    const std::optional<std::vector<std::uint8_t>> bytes =
        path ? read_file_start(*path, kPictureBytesRead) : std::nullopt;
    if (!bytes) {
      problems.push_back({name, 0, path ? "cannot be read" : kMissing});
    } else if (const std::optional<std::string> problem = picture_problem(*bytes)) {
      problems.push_back({path->filename().string(), 0, *problem});
    }
  }
  sort_problems(problems);
  return problems;
}

}  // namespace tavek
