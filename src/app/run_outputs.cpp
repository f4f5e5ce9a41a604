#include "app/run_outputs.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_files.hpp"
#include "app/game_folders.hpp"
#include "formats/regular_file.hpp"
#include "formats/shown_text.hpp"
#include "platform/filming_platform.hpp"
#include "platform/frame_pattern.hpp"
#include "platform/screen_file.hpp"
#include "system/files.hpp"
#include "system/text.hpp"
#include "text/ascii.hpp"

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

std::string shown(const fs::path& path) { return shown_text(os::utf8_of(path)); }

// Why writing `name` in the held folder would replace a game file, or "":
// the folder is one the game plays in, known by its identity, or one that
// holds an install's marker; or `name` is a link or a hard link to a game
// file of one of them.
std::string game_file_problem(const HeldFolder& held, const os::FileIdentity& held_id,
                              const fs::path& name, const std::vector<fs::path>& game_dirs) {
  const std::string text = os::utf8_of(name);
  std::optional<std::string> game_file;
  if (os::info_in(held.fd(), kInstalledDataMarker)) game_file = game_file_named(text);
  const std::optional<os::FileIdentity> id = os::identity_in(held.fd(), name);
  for (std::size_t k = 0; k < game_dirs.size() && !game_file; ++k) {
    game_file = game_file_in(held_id, text, id, game_dirs[k]);
  }
  return game_file ? "would replace the game's own " + *game_file : "";
}

bool is_device_or_fifo(const std::optional<os::FileInfo>& info) {
  return info && (info->kind == os::FileKind::device || info->kind == os::FileKind::block_device ||
                  info->kind == os::FileKind::fifo);
}

// The folders of the run's outputs, each opened once and held: two outputs
// in one folder, however spelt, share it.
class HeldFolders {
 public:
  // The folder at `path`, held; null with the problem said.
  std::shared_ptr<const HeldFolder> hold(const fs::path& path, std::string& problem) {
    std::shared_ptr<const HeldFolder> folder = HeldFolder::open(path);
    if (!folder) {
      problem = errno == ENOENT || errno == ENOTDIR
                    ? "names a folder that does not exist: " + shown(path)
                    : "cannot open the folder " + shown(path) + ": " + describe_error(errno);
      return nullptr;
    }
    const std::optional<os::FileIdentity> id = os::identity_of_open(folder->fd());
    if (!id) {
      problem = "cannot open the folder " + shown(path) + ": " + describe_error(errno);
      return nullptr;
    }
    for (const auto& [held_id, held] : m_held) {
      if (held_id == *id) return held;
    }
    m_held.emplace_back(*id, folder);
    return folder;
  }

 private:
  std::vector<std::pair<os::FileIdentity, std::shared_ptr<const HeldFolder>>> m_held;
};

// Why one output cannot be written, or "", with where it goes in `place`.
// The folder is opened first and every check is made of the folder so
// opened: the name is then asked again, so that a folder put in its place
// while the checks ran is caught, and after that nothing put at the name
// matters, since the file goes into the held folder.
std::string output_problem(const RunFile& file, const AppOptions& options,
                           const std::vector<fs::path>& game_dirs, HeldFolders& folders,
                           OutputPlace& place) {
  const bool screen = file.kind == RunFile::Kind::Screen || file.kind == RunFile::Kind::Shot;
  if (screen && !is_screen_file_name(file.path)) {
    return "needs a name ending in .png or .vkd: " + shown(file.path);
  }
  std::string problem;
  const bool new_shot = file.kind == RunFile::Kind::Shot && !options.replace_shots;
  const std::optional<os::FileInfo> target = os::info_followed(file.path);
  // A key script comes with bug reports: its screens make new files, and
  // replace what is there only if the person running it says so. A FIFO is
  // no new file either.
  const auto already_there = [&] {
    return "would replace a file that is already there (--replace-shots allows it): " +
           shown(file.path);
  };
  if (is_device_or_fifo(target)) {
    // Written into as it stands, wherever it is: /dev/stdout asks nothing of
    // /dev. No game file is a device or a FIFO.
    if (new_shot && target->kind == os::FileKind::fifo) return already_there();
    place = OutputPlace{nullptr, file.path, file.path};
    return "";
  }
  if (target && target->kind == os::FileKind::folder) return "names a folder: " + shown(file.path);
  const fs::path folder = folder_of(file.path);
  const std::shared_ptr<const HeldFolder> held = folders.hold(folder, problem);
  if (!held) return problem;
  const std::optional<os::FileIdentity> held_id = os::identity_of_open(held->fd());
  const fs::path name = file.path.filename();
  problem = game_file_problem(*held, *held_id, name, game_dirs);
  if (!problem.empty()) return problem + ": " + shown(file.path);
  if (!os::may_write_in_held_folder(held->fd())) {
    return "cannot write in the folder " + shown(folder) + ": " + describe_error(errno);
  }
  if (new_shot && os::info_in(held->fd(), name)) return already_there();
  if (os::identity_of(folder) != held_id) {
    return "names a folder that changed while it was checked: " + shown(folder);
  }
  place = OutputPlace{held, name, file.path};
  return "";
}

// A film's frames are many files from one pattern, written into its folder
// held from here on: none of them may be a game file, and the folder must
// take them. The checks are made of the folder so opened, as for any output.
std::string frames_problem(const FramePattern& pattern, const std::string& text,
                           const std::vector<fs::path>& game_dirs, HeldFolders& folders,
                           std::shared_ptr<const HeldFolder>& held) {
  std::string problem;
  const fs::path& folder = pattern.folder();
  held = folders.hold(folder, problem);
  if (!held) return problem;
  const std::optional<os::FileIdentity> held_id = os::identity_of_open(held->fd());
  const auto writes = [&](std::string_view name) { return pattern.names(name); };
  if (os::info_in(held->fd(), kInstalledDataMarker)) {
    for (const std::string& name : game_file_names()) {
      if (writes(lower_case(name)))
        return "would replace the game's own " + name + ": " + shown_text(text);
    }
  }
  for (const fs::path& dir : game_dirs) {
    if (const auto game_file = pattern_game_file_in(held->fd(), *held_id, folder, writes, dir)) {
      return "would replace the game's own " + *game_file + ": " + shown_text(text);
    }
  }
  if (!os::may_write_in_held_folder(held->fd())) {
    return "cannot write in the folder " + shown(folder) + ": " + describe_error(errno);
  }
  // Asked last, so that the listing read at the name was the held folder's.
  if (os::identity_of(folder) != held_id) {
    return "names a folder that changed while it was checked: " + shown(folder);
  }
  return "";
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
    return "would replace the key script being played: " + shown(later.path);
  }
  return "names the file that " + earlier.named_by + " writes: " + shown(later.path);
}

// Why an output would be one of the film's frames, or "".
std::string frame_collision(const FramePattern& film, const RunFile& file) {
  std::error_code error;
  if (!fs::equivalent(film.folder(), folder_of(file.path), error)) return "";
  if (!film.names(os::utf8_of(file.path.filename()))) return "";
  return "names a frame that --frames writes: " + shown(file.path);
}

std::nullopt_t say(std::ostream& err, const std::string& named_by, const std::string& problem) {
  err << "tavek: " << named_by << " " << problem << "\n";
  return std::nullopt;
}

// Why the key script's shots would write more than a run may, or "".
// `shot_files` are the files of its own so far, spelt one way each.
std::string shots_bound_problem(const RunFile& shot, std::set<fs::path>& shot_files,
                                std::uint64_t& shot_bytes) {
  shot_files.insert(one_spelling(shot.path));
  shot_bytes += largest_screen_file_bytes(shot.path);
  if (shot_files.size() > kMaxShotFiles) {
    return "would make more than the " + std::to_string(kMaxShotFiles) +
           " screen files a key script may write";
  }
  if (shot_bytes > kMaxShotBytes) {
    return "would take the key script's screens past the " + std::to_string(kMaxShotBytes >> 20) +
           " MiB a run may write (each shot counted at the most its kind of file can take)";
  }
  return "";
}

}  // namespace

std::optional<RunOutputs> check_run_outputs(const AppOptions& options, const KeyScript& script,
                                            const std::vector<fs::path>& game_dirs,
                                            std::ostream& err) {
  RunOutputs outputs;
  HeldFolders folders;
  std::optional<FramePattern> film;
  if (options.frames) {
    std::string problem;
    film = FramePattern::parse(*options.frames, problem);
    if (!film) return say(err, "--frames:", shown_text(problem));
    std::shared_ptr<const HeldFolder> held;
    problem = frames_problem(*film, *options.frames, game_dirs, folders, held);
    if (!problem.empty()) return say(err, "--frames", problem);
    outputs.film_folder = held;
  }
  const std::vector<RunFile> files = run_files(options, script, film);
  // The bound on the shots comes first: a script over it is refused before
  // any of its names is even looked at.
  std::set<fs::path> shot_files;
  std::uint64_t shot_bytes = 0;
  for (const RunFile& file : files) {
    if (file.kind != RunFile::Kind::Shot || !is_screen_file_name(file.path)) continue;
    const std::string problem = shots_bound_problem(file, shot_files, shot_bytes);
    if (!problem.empty()) return say(err, file.named_by, problem);
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    const RunFile& file = files[k];
    if (file.kind == RunFile::Kind::Input) continue;
    OutputPlace place;
    std::string problem = output_problem(file, options, game_dirs, folders, place);
    for (std::size_t j = 0; j < k && problem.empty(); ++j) problem = collision(files[j], file);
    if (problem.empty() && film && file.kind != RunFile::Kind::FrameList) {
      problem = frame_collision(*film, file);
    }
    if (!problem.empty()) return say(err, file.named_by, problem);
    if (file.named_by == "--shot-on-exit") outputs.shot_on_exit = place;
    if (file.named_by == "--sound-log") outputs.sound_log = place;
    if (file.named_by == "--record") outputs.record = place;
    if (file.named_by == "--sound-wav") outputs.sound_wav = place;
    if (file.kind == RunFile::Kind::Shot) outputs.shots.push_back(place);
  }
  return outputs;
}

}  // namespace tavek
