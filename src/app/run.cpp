#include "app/run.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/game_folders.hpp"
#include "app/run_outputs.hpp"
#include "app/run_program.hpp"
#include "app/settings_file.hpp"
#include "check/data_check.hpp"
#include "formats/shown_text.hpp"
#include "formats/whole_file.hpp"
#include "game/game.hpp"
#include "platform/filming_platform.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/recording_platform.hpp"
#include "platform/screen_file.hpp"
#include "platform/sound_recording.hpp"
#include "platform/wall_clock.hpp"
#include "services/game_folder.hpp"
#include "shell/start_up.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

constexpr int kBadUsage = 2;
constexpr int kNotWritten = 1;

bool write_text_file(const OutputPlace& place, const std::string& text, std::ostream& err) {
  std::string error;
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  if (write_whole_file(place, std::span<const std::uint8_t>(data, text.size()), error)) return true;
  err << "tavek: " << shown_text(error) << "\n";
  return false;
}

// The game folder's files, and the settings file the game would read.
int check_data(const std::filesystem::path& dir, const AppPlaces& places, std::ostream& out) {
  std::vector<DataProblem> problems = check_game_folder(dir);
  if (places.config_file) {
    const std::vector<DataProblem> settings = check_settings_file(*places.config_file);
    problems.insert(problems.end(), settings.begin(), settings.end());
  }
  for (const DataProblem& problem : problems) out << describe(problem) << "\n";
  if (problems.empty()) {
    out << dir.string() << ": good; the game reads every file as it should\n";
    return 0;
  }
  out << dir.string() << ": " << problems.size()
      << (problems.size() == 1 ? " problem" : " problems") << "\n";
  return 1;
}

// The folder the run plays in, or the one --check-data names; nullopt, with
// the reason said, when there is none.
std::optional<std::filesystem::path> folder_of_run(const AppOptions& options,
                                                   const AppPlaces& places, std::ostream& err) {
  std::optional<std::filesystem::path> dir;
  if (options.check_data && options.check_dir) {
    dir = os::path_from_utf8(*options.check_dir);
  } else {
    dir = choose_game_folder(options.game_dir, places, err);
    if (!dir) return std::nullopt;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(*dir, error)) {
    if (std::filesystem::exists(*dir, error)) {
      // A file of the folder, such as its Text.VKD, named in the folder's place.
      const std::filesystem::path holder = dir->parent_path().empty() ? "." : dir->parent_path();
      err << "tavek: " << shown_text(os::utf8_of(*dir))
          << " is a file, not a game folder: name the folder "
          << "that holds it (" << shown_text(os::utf8_of(holder)) << ")\n";
    } else {
      err << "tavek: no game folder at " << shown_text(os::utf8_of(*dir)) << "\n";
    }
    return std::nullopt;
  }
  return dir;
}

// The folders the game may play in, whose files no output may replace: the
// run's own, the player's and the installed data's.
std::vector<std::filesystem::path> folders_played_in(const std::filesystem::path& game_dir,
                                                     const AppPlaces& places) {
  std::vector<std::filesystem::path> dirs = {game_dir};
  if (places.user_dir) dirs.push_back(*places.user_dir);
  if (places.installed_dir) dirs.push_back(*places.installed_dir);
  return dirs;
}

// The key script of --keys (an empty one without it), and every file the run
// writes checked with it, each given its place in `outputs`; nullopt, with
// the reason said, when it cannot be played.
std::optional<KeyScript> script_of_run(const AppOptions& options,
                                       const std::filesystem::path& game_dir,
                                       const AppPlaces& places, RunOutputs& outputs,
                                       std::ostream& err) {
  std::optional<KeyScript> script = KeyScript{};
  if (options.keys_file) {
    try {
      script = load_key_script(*options.keys_file);
    } catch (const KeyScriptError& error) {
      err << "tavek: " << shown_text(error.what()) << "\n";
      return std::nullopt;
    }
  }
  std::optional<RunOutputs> checked =
      check_run_outputs(options, *script, folders_played_in(game_dir, places), err);
  if (!checked) return std::nullopt;
  outputs = std::move(*checked);
  script->shots_may_replace = options.replace_shots;
  script->shot_places = std::move(outputs.shots);
  return script;
}

// What the game plays on: the headless platform, or a window.
struct BackEnd {
  std::unique_ptr<HeadlessPlatform> headless;
  std::unique_ptr<Platform> window;

  Platform& platform() { return headless ? static_cast<Platform&>(*headless) : *window; }
};

// The script moves into the platform that plays it: a long one is kept once.
std::unique_ptr<HeadlessPlatform> make_headless(const AppOptions& options, KeyScript script) {
  HeadlessPlatform::Options settings;
  settings.clock_s = options.clock_s.value_or(script.clock_s.value_or(local_time_of_day_s()));
  settings.script = std::move(script);
  settings.keep_tones = options.sound_log.has_value();
  settings.shot_dir = std::filesystem::current_path();
  return std::make_unique<HeadlessPlatform>(std::move(settings));
}

std::unique_ptr<Platform> open_window(const AppOptions& options, KeyScript script,
                                      const std::filesystem::path& game_dir,
                                      const WindowPlatformFactory& make_window,
                                      const AppPlaces& places, std::ostream& err) {
  if (!make_window) {
    err << "tavek: this build has no window; run it with --headless\n";
    return nullptr;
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
  settings.game_dir = game_dir;
  settings.screenshot_dir = screenshot_folder(options.screenshot_dir, places, game_dir);
  return make_window(settings, err);
}

// The files asked for at the end of the run: the last screen, the sound log
// and the recording. False when any of them could not be written.
bool write_run_outputs(const RunOutputs& outputs, const Frame& last, const BackEnd& back_end,
                       const std::string& recording, std::ostream& err) {
  bool written = true;
  if (outputs.shot_on_exit) {
    std::string error;
    if (!write_screen_file(*outputs.shot_on_exit, last, error)) {
      err << "tavek: " << shown_text(error) << "\n";
      written = false;
    }
  }
  if (outputs.sound_log && back_end.headless) {
    written &= write_text_file(*outputs.sound_log, back_end.headless->tone_log(), err);
  }
  if (outputs.record) written &= write_text_file(*outputs.record, recording, err);
  return written;
}

// The speaker's sound of the run, from where the film starts to the end.
bool write_sound_wav(const AppOptions& options, const OutputPlace& place,
                     const SoundRecordingPlatform& sound, double end_s, std::ostream& err) {
  std::string error;
  if (write_speaker_wav(place, sound.tones(), options.frames_from_s, end_s, options.volume,
                        error)) {
    return true;
  }
  err << "tavek: --sound-wav: " << shown_text(error) << "\n";
  return false;
}

// Plays the game on `back_end`, with the recorder, the speaker's recording
// and the film around it, then writes what the run was asked to write.
int play(const AppOptions& options, const RunOutputs& outputs, BackEnd& back_end,
         const std::filesystem::path& game_dir, std::optional<float> seed, std::ostream& err) {
  Platform& platform = back_end.platform();
  RecordingPlatform recorder(platform, options.record_file ? Recording::On : Recording::Off);
  SoundRecordingPlatform sound(recorder);
  Platform& filmed = options.sound_wav ? static_cast<Platform&>(sound) : recorder;
  std::optional<FilmingPlatform> filming;
  if (options.frames) {
    std::string problem;
    std::optional<FramePattern> pattern = FramePattern::parse(*options.frames, problem);
    if (!pattern) {  // its folder went away since it was checked
      err << "tavek: --frames: " << shown_text(problem) << "\n";
      return kBadUsage;
    }
    filming.emplace(filmed, *pattern, outputs.film_folder, options.frames_from_s);
  }

  Device device(filming ? static_cast<Platform&>(*filming) : filmed, GameFolder(game_dir));
  if (seed) device.pin_seed(*seed);
  device.set_palette(options.palette);
  const float start_seed = seed.value_or(device.clock_seconds());
  const double start_clock_s = platform.time_of_day_s();

  Game game(device);
  int status = run_program(
      device, [&] { start_up(game); }, err);

  // A file that was asked for and could not be written fails the run, even
  // one that ended well.
  const std::string recording =
      options.record_file ? recorder.script(start_seed, start_clock_s) : std::string();
  bool written = write_run_outputs(outputs, device.frame(), back_end, recording, err);
  if (outputs.sound_wav) {
    written &= write_sound_wav(options, *outputs.sound_wav, sound, platform.monotonic_s(), err);
  }
  if (filming) {
    filming->finish(device.frame());
    if (!filming->problem().empty()) {
      err << "tavek: --frames: " << shown_text(filming->problem()) << "\n";
      written = false;
    }
  }
  if (!written && status == 0) status = kNotWritten;
  return status;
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
  const std::optional<std::filesystem::path> game_dir = folder_of_run(options, places, err);
  if (!game_dir) return kBadUsage;
  if (options.check_data) return check_data(*game_dir, places, out);
  RunOutputs outputs;
  std::optional<KeyScript> script = script_of_run(options, *game_dir, places, outputs, err);
  if (!script) return kBadUsage;

  const std::optional<float> seed = options.seed ? options.seed : script->seed;
  BackEnd back_end;
  if (options.headless) {
    back_end.headless = make_headless(options, std::move(*script));
  } else {
    back_end.window = open_window(options, std::move(*script), *game_dir, make_window, places, err);
    if (!back_end.window) return kBadUsage;
  }
  return play(options, outputs, back_end, *game_dir, seed, err);
}

}  // namespace tavek
