#include "check/data_check.hpp"

#include <string_view>

#include "check/phrase_file_check.hpp"
#include "check/picture_check.hpp"
#include "check/score_file_check.hpp"
#include "services/game_folder.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

constexpr const char* kMissing = "missing; the game stops with \"File not found\"";

void add(std::vector<DataProblem>& problems, std::vector<DataProblem> more) {
  problems.insert(problems.end(), more.begin(), more.end());
}

// A text file's lines, or nothing when the folder has no such file or it
// cannot be read (which goes into `problems`).
std::optional<std::vector<std::string>> text_lines(const GameFolder& folder, const char* name,
                                                   std::vector<DataProblem>& problems) {
  const std::optional<std::filesystem::path> path = folder.find(name);
  if (!path) {
    problems.push_back({name, 0, kMissing});
    return std::nullopt;
  }
  const std::optional<std::vector<std::uint8_t>> bytes = read_file_bytes(*path);
  if (!bytes) {
    problems.push_back({name, 0, "cannot be read"});
    return std::nullopt;
  }
  return split_lines(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace

std::vector<DataProblem> check_game_folder(const std::filesystem::path& dir) {
  const GameFolder folder(dir);
  std::vector<DataProblem> problems;
  if (const auto lines = text_lines(folder, kPhraseFileName, problems)) {
    add(problems, check_phrase_lines(*lines).problems);
  }
  if (const auto lines = text_lines(folder, kScoreFileName, problems)) {
    add(problems, check_score_lines(*lines));
  }
  for (const char* name : kGamePictures) {
    const std::optional<std::filesystem::path> path = folder.find(name);
    const std::optional<std::vector<std::uint8_t>> bytes =
        path ? read_file_bytes(*path) : std::nullopt;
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
