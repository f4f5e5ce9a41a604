#include "app/run.hpp"

#include <filesystem>
#include <fstream>
#include <memory>

#include "check/data_check.hpp"
#include "game/game.hpp"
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

bool write_text_file(const std::string& path, const std::string& text, std::ostream& err) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) err << "tavek: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

// Why a file the run is asked to write at its end could not be written, or
// "" if it can be: refused before the run, so no one plays a whole game to
// lose its screen or its recording.
std::string output_problem(const std::string& flag, const std::filesystem::path& path) {
  if (flag == "--shot-on-exit" && !is_screen_file_name(path)) {
    return flag + " needs a name ending in .png or .vkd: " + path.string();
  }
  std::error_code error;
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, error)) {
    return flag + " names a folder that does not exist: " + folder.string();
  }
  if (std::filesystem::is_directory(path, error)) return flag + " names a folder: " + path.string();
  return "";
}

bool outputs_can_be_written(const AppOptions& options, std::ostream& err) {
  const std::pair<const char*, const std::optional<std::string>&> outputs[] = {
      {"--shot-on-exit", options.shot_on_exit},
      {"--sound-log", options.sound_log},
      {"--record", options.record_file},
  };
  for (const auto& [flag, path] : outputs) {
    if (!path) continue;
    const std::string problem = output_problem(flag, *path);
    if (problem.empty()) continue;
    err << "tavek: " << problem << "\n";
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

  if (!outputs_can_be_written(options, err)) return kBadUsage;

  KeyScript script;
  if (options.keys_file) {
    try {
      script = load_key_script(*options.keys_file);
    } catch (const KeyScriptError& error) {
      err << "tavek: " << error.what() << "\n";
      return kBadUsage;
    }
  }
  std::unique_ptr<HeadlessPlatform> headless;
  std::unique_ptr<Platform> window;
  if (options.headless) {
    HeadlessPlatform::Options settings;
    settings.clock_s = options.clock_s.value_or(script.clock_s.value_or(local_time_of_day_s()));
    settings.script = script;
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
    settings.script = script;
    settings.shot_dir = std::filesystem::current_path();
    settings.game_dir = *game_dir;
    settings.screenshot_dir = screenshot_folder(options.screenshot_dir, places, *game_dir);
    window = make_window(settings, err);
    if (!window) return kBadUsage;
  }
  Platform& platform = headless ? static_cast<Platform&>(*headless) : *window;
  RecordingPlatform recorder(platform, options.record_file ? Recording::On : Recording::Off);

  Device device(recorder, GameFolder(*game_dir));
  const std::optional<float> seed = options.seed ? options.seed : script.seed;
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
  if (!written && status == 0) status = kNotWritten;
  return status;
}

}  // namespace tavek
