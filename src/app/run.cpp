#include "app/run.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_files.hpp"
#include "check/data_check.hpp"
#include "formats/whole_file.hpp"
#include "game/game.hpp"
#include "platform/filming_platform.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/recording_platform.hpp"
#include "platform/screen_file.hpp"
#include "platform/wall_clock.hpp"
#include "services/program.hpp"
#include "shell/start_up.hpp"

namespace tavek {
namespace {

constexpr int kBadUsage = 2;
constexpr int kNotWritten = 1;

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

bool write_text_file(const std::string& path, const std::string& text, std::ostream& err) {
  std::string error;
  if (write_whole_file(path, text, error)) return true;
  err << "tavek: " << error << "\n";
  return false;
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
      problem = "shot needs a name ending in .png or .vkd: " + file;
    } else {
      problem = replaces_game_file(file, game_dir);
      if (!problem.empty()) problem = "shot " + problem;
    }
    if (problem.empty()) continue;
    err << "tavek: key script line " << step.line << ": " << problem << "\n";
    return false;
  }
  return true;
}

int check_data(const std::filesystem::path& dir, std::ostream& out) {
  const std::vector<DataProblem> problems = check_game_folder(dir);
  for (const DataProblem& problem : problems) out << describe(problem) << "\n";
  if (problems.empty()) {
    out << dir.string() << ": good; the game reads every file as it should\n";
    return 0;
  }
  out << dir.string() << ": " << problems.size()
      << (problems.size() == 1 ? " problem" : " problems") << "\n";
  return 1;
}

}  // namespace

int run_tavek(const AppOptions& options, std::ostream& out, std::ostream& err,
              const WindowPlatformFactory& make_window, const AppPlaces& places) {
  if (options.help) {
    out << usage_text();
    return 0;
  }
  if (options.version) {
    out << "tavek " << TAVEK_VERSION << "\n";
    return 0;
  }
  if (options.check_data && options.check_dir) {
    if (!std::filesystem::is_directory(*options.check_dir)) {
      err << "tavek: no game folder at " << *options.check_dir << "\n";
      return kBadUsage;
    }
    return check_data(*options.check_dir, out);
  }
  const std::optional<std::filesystem::path> game_dir =
      choose_game_folder(options.game_dir, places, err);
  if (!game_dir) return kBadUsage;
  if (!std::filesystem::is_directory(*game_dir)) {
    err << "tavek: no game folder at " << game_dir->string() << "\n";
    return kBadUsage;
  }
  if (options.check_data) return check_data(*game_dir, out);

  if (!outputs_can_be_written(options, *game_dir, err)) return kBadUsage;

  KeyScript script;
  if (options.keys_file) {
    try {
      script = load_key_script(*options.keys_file);
    } catch (const KeyScriptError& error) {
      err << "tavek: " << error.what() << "\n";
      return kBadUsage;
    }
    if (!shots_can_be_written(script, *game_dir, err)) return kBadUsage;
  }
  // The script moves into the platform that plays it: a long one is kept once.
  const std::optional<float> seed = options.seed ? options.seed : script.seed;
  std::unique_ptr<HeadlessPlatform> headless;
  std::unique_ptr<Platform> window;
  if (options.headless) {
    HeadlessPlatform::Options settings;
    settings.clock_s = options.clock_s.value_or(script.clock_s.value_or(local_time_of_day_s()));
    settings.script = std::move(script);
    settings.keep_tones = options.sound_log.has_value();
    settings.shot_dir = std::filesystem::current_path();
    headless = std::make_unique<HeadlessPlatform>(std::move(settings));
  } else {
    if (!make_window) {
      err << "tavek: this build has no window; run it with --headless\n";
      return kBadUsage;
    }
    if (options.sound_log) err << "tavek: --sound-log is written by headless runs only\n";
    WindowSettings settings;
    settings.aspect = options.square_pixels ? PixelAspect::Square : PixelAspect::Crt;
    settings.fullscreen = options.fullscreen;
    settings.volume = options.volume;
    settings.mute = options.mute;
    settings.scale = options.scale;
    settings.clock_s = options.clock_s ? options.clock_s : script.clock_s;
    settings.script = std::move(script);
    settings.shot_dir = std::filesystem::current_path();
    settings.game_dir = *game_dir;
    settings.screenshot_dir = screenshot_folder(options.screenshot_dir, places, *game_dir);
    window = make_window(settings, err);
    if (!window) return kBadUsage;
  }
  Platform& platform = headless ? static_cast<Platform&>(*headless) : *window;
  RecordingPlatform recorder(platform, options.record_file ? Recording::On : Recording::Off);
  std::optional<FilmingPlatform> filming;
  if (options.frames) {
    std::string problem;
    std::optional<FramePattern> pattern = FramePattern::parse(*options.frames, problem);
    if (!pattern) {  // its folder went away since it was checked
      err << "tavek: --frames: " << problem << "\n";
      return kBadUsage;
    }
    filming.emplace(recorder, std::move(*pattern));
  }

  Device device(filming ? static_cast<Platform&>(*filming) : recorder, GameFolder(*game_dir));
  if (seed) device.pin_seed(*seed);
  const float start_seed = seed.value_or(device.clock_seconds());
  const double start_clock_s = platform.time_of_day_s();

  Game game(device);
  int status = run_program(
      device, [&] { start_up(game); }, err);

  // A file that was asked for and could not be written fails the run, even
  // one that ended well.
  bool written = true;
  if (options.shot_on_exit) {
    std::string error;
    if (!write_screen_file(*options.shot_on_exit, device.frame(), error)) {
      err << "tavek: " << error << "\n";
      written = false;
    }
  }
  if (options.sound_log && headless) {
    written &= write_text_file(*options.sound_log, headless->tone_log(), err);
  }
  if (options.record_file) {
    written &=
        write_text_file(*options.record_file, recorder.script(start_seed, start_clock_s), err);
  }
  if (filming) {
    filming->finish(device.frame());
    if (!filming->problem().empty()) {
      err << "tavek: --frames: " << filming->problem() << "\n";
      written = false;
    }
  }
  if (!written && status == 0) status = kNotWritten;
  return status;
}

}  // namespace tavek
