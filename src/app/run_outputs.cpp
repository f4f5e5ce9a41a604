#include "app/run_outputs.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_files.hpp"
#include "platform/filming_platform.hpp"
#include "platform/frame_pattern.hpp"
#include "platform/screen_file.hpp"

namespace tavek {
namespace {

// A file the run writes: the flag that names it, where it goes, and whether
// it is a screen (whose kind its name's ending says).
struct OutputFile {
  const char* flag;
  const std::optional<std::string>& path;
  bool screen;
};

// Every file the run writes at its end, each named by a flag. A new output
// flag belongs here, so that it is checked like the others before the run.
std::vector<OutputFile> output_files(const AppOptions& options) {
  return {
      {"--shot-on-exit", options.shot_on_exit, true},
      {"--sound-log", options.sound_log, false},
      {"--record", options.record_file, false},
  };
}

std::string replaces_game_file(const std::filesystem::path& path,
                               const std::filesystem::path& game_dir) {
  const std::optional<std::string> game_file = game_file_at(path, game_dir);
  if (!game_file) return "";
  return "would replace the game's own " + *game_file + ": " + path.string();
}

// Why a file the run is asked to write could not be written, or "" if it can
// be: refused before the run, so no one plays a whole game to lose its
// screen or its recording, and no file the game reads is ever replaced.
std::string output_problem(const OutputFile& output, const std::filesystem::path& game_dir) {
  const std::filesystem::path path = *output.path;
  const std::string flag = output.flag;
  if (output.screen && !is_screen_file_name(path)) {
    return flag + " needs a name ending in .png or .vkd: " + path.string();
  }
  std::error_code error;
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, error)) {
    return flag + " names a folder that does not exist: " + folder.string();
  }
  if (std::filesystem::is_directory(path, error)) return flag + " names a folder: " + path.string();
  const std::string game_file = replaces_game_file(path, game_dir);
  if (!game_file.empty()) return flag + " " + game_file;
  return "";
}

// A film's frames are many files from one pattern, and frames.txt beside
// them: none of them may be a game file either.
std::string frames_problem(const std::string& text, const std::filesystem::path& game_dir) {
  std::string problem;
  const std::optional<FramePattern> pattern = FramePattern::parse(text, problem);
  if (!pattern) return "--frames: " + problem;
  const auto writes = [&](std::string_view name) { return pattern->names(name); };
  if (const auto game_file = pattern_game_file(pattern->folder(), writes, game_dir)) {
    return "--frames would replace the game's own " + *game_file + ": " + text;
  }
  const std::string list = replaces_game_file(pattern->folder() / kFrameListName, game_dir);
  return list.empty() ? "" : "--frames " + list;
}

}  // namespace

bool outputs_can_be_written(const AppOptions& options, const std::filesystem::path& game_dir,
                            std::ostream& err) {
  if (options.frames) {
    const std::string problem = frames_problem(*options.frames, game_dir);
    if (!problem.empty()) {
      err << "tavek: " << problem << "\n";
      return false;
    }
  }
  for (const OutputFile& output : output_files(options)) {
    if (!output.path) continue;
    const std::string problem = output_problem(output, game_dir);
    if (problem.empty()) continue;
    err << "tavek: " << problem << "\n";
    return false;
  }
  return true;
}

// A key script's screens are refused before the run, as the flags' are. A
// shot whose folder is missing is left to fail when it is taken (status 1).
bool shots_can_be_written(const KeyScript& script, const std::filesystem::path& game_dir,
                          std::ostream& err) {
  for (const ScriptStep& step : script.steps) {
    if (step.kind != ScriptStep::Kind::Shot) continue;
    const std::string& file = script.file(step);
    std::string problem;
    if (!is_screen_file_name(file)) {
      problem = "shot needs a name ending in .png or .vkd: ";
      problem += file;
    } else {
      problem = replaces_game_file(file, game_dir);
      if (!problem.empty()) problem.insert(0, "shot ");
    }
    if (problem.empty()) continue;
    err << "tavek: key script line " << step.line << ": " << problem << "\n";
    return false;
  }
  return true;
}

}  // namespace tavek
