#include "app/run_outputs.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_files.hpp"
#include "formats/regular_file.hpp"
#include "platform/filming_platform.hpp"
#include "platform/frame_pattern.hpp"
#include "platform/screen_file.hpp"
#include "system/files.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

// A file the run writes or reads: what names it (a flag, or a script's
// line), where it is, and what kind of file it is.
struct RunFile {
  std::string named_by;  // "--record", "key script line 3: shot"
  fs::path path;
  enum class Kind { Screen, Text, Shot, FrameList, Input } kind;
};

fs::path folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// One spelling for every way of naming a file: its folder with every link
// and ".." resolved, then its own name.
fs::path one_spelling(const fs::path& path) {
  std::error_code error;
  fs::path folder = fs::weakly_canonical(fs::absolute(folder_of(path), error), error);
  return folder / path.filename();
}

// Whether two names are one file: spelt alike, or hard links to one file. A
// link at a name is not followed: an output replaces the link itself.
bool same_file(const fs::path& a, const fs::path& b) {
  if (one_spelling(a) == one_spelling(b)) return true;
  const std::optional<os::FileIdentity> first = os::identity_at(a);
  return first && first == os::identity_at(b);
}

std::string game_file_problem(const fs::path& path, const std::vector<fs::path>& game_dirs) {
  for (const fs::path& dir : game_dirs) {
    if (const std::optional<std::string> game_file = game_file_at(path, dir)) {
      return "would replace the game's own " + *game_file + ": " + os::utf8_of(path);
    }
  }
  return "";
}

// Why the folder of a file the run writes cannot take it, or "".
std::string folder_problem(const fs::path& path) {
  const fs::path folder = folder_of(path);
  std::error_code error;
  if (!fs::is_directory(folder, error))
    return "names a folder that does not exist: " + os::utf8_of(folder);
  if (!os::may_write_in_folder(folder)) {
    return "cannot write in the folder " + os::utf8_of(folder) + ": " + describe_error(errno);
  }
  return "";
}

// Why one output cannot be written, or "".
std::string output_problem(const RunFile& file, const AppOptions& options,
                           const std::vector<fs::path>& game_dirs) {
  const bool screen = file.kind == RunFile::Kind::Screen || file.kind == RunFile::Kind::Shot;
  if (screen && !is_screen_file_name(file.path)) {
    return "needs a name ending in .png or .vkd: " + os::utf8_of(file.path);
  }
  std::string problem = game_file_problem(file.path, game_dirs);
  if (!problem.empty()) return problem;
  std::error_code error;
  if (fs::is_directory(file.path, error)) return "names a folder: " + os::utf8_of(file.path);
  problem = folder_problem(file.path);
  if (!problem.empty()) return problem;
  // A key script comes with bug reports: its screens make new files, and
  // replace what is there only if the person running it says so.
  if (file.kind == RunFile::Kind::Shot && !options.replace_shots) {
    const std::optional<os::FileInfo> there = os::info_at(file.path);
    if (there && there->kind != os::FileKind::device && there->kind != os::FileKind::fifo) {
      return "would replace a file that is already there (--replace-shots allows it): " +
             os::utf8_of(file.path);
    }
  }
  return "";
}

// A film's frames are many files from one pattern: none of them may be a
// game file, and its folder must take them.
std::string frames_problem(const FramePattern& pattern, const std::string& text,
                           const std::vector<fs::path>& game_dirs) {
  const auto writes = [&](std::string_view name) { return pattern.names(name); };
  for (const fs::path& dir : game_dirs) {
    if (const auto game_file = pattern_game_file(pattern.folder(), writes, dir)) {
      return "would replace the game's own " + *game_file + ": " + text;
    }
  }
  return folder_problem(pattern.folder() / "frame");
}

void add_flag_output(std::vector<RunFile>& files, const char* flag,
                     const std::optional<std::string>& path, RunFile::Kind kind) {
  if (path) files.push_back({flag, os::path_from_utf8(*path), kind});
}

// Every file the run writes and the key script it reads, in the order they
// are checked. A new output flag belongs here.
std::vector<RunFile> run_files(const AppOptions& options, const KeyScript& script,
                               const std::optional<FramePattern>& film) {
  std::vector<RunFile> files;
  if (options.keys_file)
    files.push_back({"--keys", os::path_from_utf8(*options.keys_file), RunFile::Kind::Input});
  if (film) {
    const std::string name = film->one_file() ? film->file_name(1) : kFrameListName;
    files.push_back({"--frames", film->folder() / name, RunFile::Kind::FrameList});
  }
  add_flag_output(files, "--shot-on-exit", options.shot_on_exit, RunFile::Kind::Screen);
  add_flag_output(files, "--sound-log", options.sound_log, RunFile::Kind::Text);
  add_flag_output(files, "--sound-wav", options.sound_wav, RunFile::Kind::Text);
  add_flag_output(files, "--record", options.record_file, RunFile::Kind::Text);
  for (const ScriptStep& step : script.steps) {
    if (step.kind != ScriptStep::Kind::Shot) continue;
    files.push_back({"key script line " + std::to_string(step.line) + ": shot",
                     os::path_from_utf8(script.file(step)), RunFile::Kind::Shot});
  }
  return files;
}

// Why `later` may not be written beside `earlier`, or "": two outputs of one
// name would leave only the last, and an output over the key script would
// rewrite the script being played. A script may shoot one name many times.
std::string collision(const RunFile& earlier, const RunFile& later) {
  if (earlier.kind == RunFile::Kind::Shot && later.kind == RunFile::Kind::Shot) return "";
  if (!same_file(earlier.path, later.path)) return "";
  if (earlier.kind == RunFile::Kind::Input) {
    return "would replace the key script being played: " + os::utf8_of(later.path);
  }
  return "names the file that " + earlier.named_by + " writes: " + os::utf8_of(later.path);
}

// Why an output would be one of the film's frames, or "".
std::string frame_collision(const FramePattern& film, const RunFile& file) {
  std::error_code error;
  if (!fs::equivalent(film.folder(), folder_of(file.path), error)) return "";
  if (!film.names(os::utf8_of(file.path.filename()))) return "";
  return "names a frame that --frames writes: " + os::utf8_of(file.path);
}

bool say(std::ostream& err, const std::string& named_by, const std::string& problem) {
  err << "tavek: " << named_by << " " << problem << "\n";
  return false;
}

}  // namespace

bool outputs_can_be_written(const AppOptions& options, const KeyScript& script,
                            const std::vector<fs::path>& game_dirs, std::ostream& err) {
  std::optional<FramePattern> film;
  if (options.frames) {
    std::string problem;
    film = FramePattern::parse(*options.frames, problem);
    if (!film) return say(err, "--frames:", problem);
    problem = frames_problem(*film, *options.frames, game_dirs);
    if (!problem.empty()) return say(err, "--frames", problem);
  }
  const std::vector<RunFile> files = run_files(options, script, film);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const RunFile& file = files[k];
    if (file.kind == RunFile::Kind::Input) continue;
    std::string problem = output_problem(file, options, game_dirs);
    for (std::size_t j = 0; j < k && problem.empty(); ++j) problem = collision(files[j], file);
    if (problem.empty() && film && file.kind != RunFile::Kind::FrameList) {
      problem = frame_collision(*film, file);
    }
    if (!problem.empty()) return say(err, file.named_by, problem);
  }
  return true;
}

}  // namespace tavek
