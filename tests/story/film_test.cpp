// A film of a lost campaign, made as a player or a bug report would make it:
// the game run headless with --frames.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "formats/png_file.hpp"
#include "platform/platform.hpp"
#include "services/palette.hpp"
#include "shell/shell_run.hpp"
#include "story/campaign_stage.hpp"
#include "support/apng_reader.hpp"

namespace tavek {
namespace {

using testing::CampaignKeys;
using testing::TempFolder;

const std::string kPoolPhrase = "AB";

// A copy of the built game folder whose Normal and Hard phrases are all
// kPoolPhrase, so that the script knows how to lose.
void make_game_folder(const TempFolder& game) {
  for (const auto& entry : std::filesystem::directory_iterator(TAVEK_GAME_DIR)) {
    if (entry.is_regular_file() && entry.path().filename() != "tavek") {
      std::filesystem::copy_file(entry.path(), game.path() / entry.path().filename());
    }
  }
  std::string text;
  for (const std::string& line : testing::lines_with_pool_phrase(kPoolPhrase)) {
    text += line + "\r\n";
  }
  game.write("Text.VKD", text);
}

std::string file_text(const std::filesystem::path& path) {
  const auto bytes = read_file_bytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(no file " + path.string() + ")";
}

struct RunResult {
  int status;
  std::string errors;
};

RunResult run(const AppOptions& options) {
  std::ostringstream out, err;
  const int status = run_tavek(options, out, err);
  return {status, err.str()};
}

// Hard, level 1 lost at once: the car's disaster, GAME OVER and the title
// screen, with a shot of each; Esc then leaves.
std::string losing_script(const std::filesystem::path& shots) {
  CampaignKeys keys;
  keys.press("Enter").press("Down", 2).press("Enter").to_round().lose(kPoolPhrase);
  keys.shot((shots / "scene.png").string()).wait(6);
  keys.shot((shots / "over.png").string()).wait(6);
  keys.shot((shots / "title.png").string()).press("Esc");
  return keys.script();
}

TEST(Film, ALostCampaignIsFilmedFrameByFrameAndPlaysAsUnfilmed) {
  TempFolder game, film, plain_shots, filmed_shots;
  make_game_folder(game);
  AppOptions options;
  options.headless = true;
  options.game_dir = game.path().string();
  options.clock_s = 12 * 3600;
  options.seed = 7;

  auto play = [&](const TempFolder& shots, bool filmed) {
    game.write("lose.keys", losing_script(shots.path()));
    AppOptions o = options;
    o.keys_file = (game.path() / "lose.keys").string();
    o.sound_log = (shots.path() / "tones.log").string();
    o.shot_on_exit = (shots.path() / "exit.png").string();
    if (filmed) o.frames = (film.path() / "%04d.vkd").string();
    const RunResult r = run(o);
    EXPECT_EQ(r.status, 0) << r.errors;
  };
  play(plain_shots, false);
  play(filmed_shots, true);

  for (const char* name : {"scene.png", "over.png", "title.png", "exit.png", "tones.log"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::exists(plain_shots.path() / name));
    EXPECT_EQ(file_text(filmed_shots.path() / name), file_text(plain_shots.path() / name));
  }

  // frames.txt: a line for each frame file, at rising times.
  std::vector<std::string> names;
  double last_s = -1;
  for (const std::string& line : split_lines(file_text(film.path() / "frames.txt"))) {
    std::istringstream fields(line);
    std::string name;
    double at_s = -1;
    ASSERT_TRUE(fields >> name >> at_s) << line;
    EXPECT_GT(at_s, last_s) << line;
    last_s = at_s;
    names.push_back(name);
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(film.path())) {
    files += entry.path().filename() != "frames.txt";
  }
  ASSERT_EQ(files, static_cast<int>(names.size()));
  EXPECT_EQ(names.front(), "0001.vkd");

  auto filmed = [&](const std::string& picture) {
    const Pixels wanted = testing::picture_file(game.path() / picture).pixels();
    for (const std::string& name : names) {
      if (testing::picture_file(film.path() / name).pixels() == wanted) return true;
    }
    return false;
  };
  EXPECT_TRUE(filmed("blam.vkd")) << "the crash";
  EXPECT_TRUE(filmed("Gameover.vkd"));
  EXPECT_EQ(testing::picture_file(film.path() / names.back()).pixels(),
            testing::fresh_title_screen())
      << "the screen the run ended on";
}

// docs/FILMS.md turns frames 114 to 252 of the film of docs/bridge.keys into
// its animation: from the weight over the hero's head, through the crash and
// the crack, to GAME OVER.
TEST(Film, TheBridgeFilmOfTheRecipeHoldsItsScene) {
  TempFolder film;
  AppOptions options;
  options.headless = true;
  options.game_dir = TAVEK_GAME_DIR;
  options.keys_file = std::string(TAVEK_SOURCE_DIR) + "/docs/bridge.keys";
  options.frames = (film.path() / "%05d.vkd").string();
  const RunResult r = run(options);
  ASSERT_EQ(r.status, 0) << r.errors;
  std::vector<double> times;
  for (const std::string& line : split_lines(file_text(film.path() / "frames.txt"))) {
    times.push_back(std::stod(line.substr(line.find(' ') + 1)));
  }
  ASSERT_GE(times.size(), 253u);
  auto frame = [&](int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.vkd", n);
    return testing::picture_file(film.path() / name);
  };
  EXPECT_EQ(testing::cell_text(frame(114), 22, 1, 32), "TAVEK: Where did this come from?");
  EXPECT_EQ(frame(115).pixels(),
            testing::picture_file(std::filesystem::path(TAVEK_GAME_DIR) / "blam.vkd").pixels());
  // The crack: frames 116 to 250, a frame a step from the first, then its
  // caption a frame or more later.
  for (int n = 117; n <= 250; ++n) ASSERT_NEAR(times[n - 1] - times[n - 2], 1.0 / 70, 1e-5) << n;
  EXPECT_EQ(frame(116).at(67, 164), 44);
  EXPECT_NE(frame(116).at(68, 164), 44);
  EXPECT_EQ(frame(250).at(201, 164), 44);
  EXPECT_GE(times[251 - 1] - times[250 - 1], 1.0 / 70 - 1e-6);
  EXPECT_EQ(testing::cell_text(frame(251), 23, 1, 29), "The bridge starts to crack...");
  EXPECT_EQ(frame(252).pixels(),
            testing::picture_file(std::filesystem::path(TAVEK_GAME_DIR) / "Gameover.vkd").pixels());
}

// The film of docs/bridge.keys, as the README's animation is made: the
// flags `film` adds, the run's errors said on failure.
void film_the_bridge(const std::function<void(AppOptions&)>& film) {
  AppOptions options;
  options.headless = true;
  options.game_dir = TAVEK_GAME_DIR;
  options.keys_file = std::string(TAVEK_SOURCE_DIR) + "/docs/bridge.keys";
  film(options);
  const RunResult r = run(options);
  ASSERT_EQ(r.status, 0) << r.errors;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  const auto bytes = read_file_bytes(path);
  EXPECT_TRUE(bytes) << "no file " << path;
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// A film of screen files: each frame's picture as 8-bit RGB, and its time.
struct FrameFilm {
  std::vector<std::vector<std::uint8_t>> rgb;
  std::vector<double> times;
};

FrameFilm frame_film(const std::filesystem::path& folder) {
  FrameFilm film;
  for (const std::string& line : split_lines(file_text(folder / "frames.txt"))) {
    std::istringstream fields(line);
    std::string name;
    double at_s = -1;
    fields >> name >> at_s;
    const Framebuffer picture = testing::picture_file(folder / name);
    film.rgb.push_back(frame_to_rgb(Frame{picture.pixels(), vga_default_palette(), 0}));
    film.times.push_back(at_s);
  }
  return film;
}

// Each frame of the animated PNG is the picture of the screen file of its
// number, and starts at its time (from the first frame on), to the
// millisecond, or exactly where it lies a whole number of display frames on.
void expect_same_film(const testing::Apng& animated, const FrameFilm& frames) {
  ASSERT_EQ(animated.problem, "");
  EXPECT_EQ(animated.width, kScreenWidth);
  EXPECT_EQ(animated.height, kScreenHeight);
  EXPECT_EQ(animated.plays, 0u) << "played over and over";
  ASSERT_EQ(animated.frames.size(), frames.rgb.size());
  double start_s = frames.times.front();
  for (std::size_t k = 0; k < frames.rgb.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    EXPECT_TRUE(animated.frames[k].rgb == frames.rgb[k]);
    EXPECT_NEAR(start_s, frames.times[k], 0.5e-3 + 1e-9);
    start_s += animated.frames[k].delay_s;
  }
}

TEST(Film, AsOneAnimatedPngShowsTheFramesOfTheScreenFilesAtTheirTimes) {
  TempFolder film;
  std::filesystem::create_directories(film.path() / "vkd");
  film_the_bridge([&](AppOptions& o) { o.frames = (film.path() / "vkd" / "%05d.vkd").string(); });
  film_the_bridge([&](AppOptions& o) { o.frames = (film.path() / "bridge.png").string(); });
  film_the_bridge([&](AppOptions& o) { o.frames = (film.path() / "again.png").string(); });
  const std::vector<std::uint8_t> bytes = file_bytes(film.path() / "bridge.png");
  EXPECT_TRUE(bytes == file_bytes(film.path() / "again.png")) << "one script, the same bytes";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(film.path()), {}), 3)
      << "one file a film, and nothing beside it";

  const testing::Apng animated = testing::read_apng(bytes);
  const FrameFilm frames = frame_film(film.path() / "vkd");
  expect_same_film(animated, frames);
  ASSERT_EQ(animated.frames.size(), frames.times.size());
  // The crack's steps each store the few pixels that changed.
  for (int n = 117; n <= 250; ++n) {
    EXPECT_LT(animated.frames[n - 1].stored_pixels, kScreenBytes / 20) << n;
    EXPECT_NEAR(animated.frames[n - 2].delay_s, 1.0 / kFramesPerSecond, 1e-9) << n;
  }
  EXPECT_EQ(animated.frames.front().stored_pixels, kScreenBytes);
  EXPECT_GE(animated.frames.back().delay_s, 2.0) << "the last picture rests before it starts again";

  // The film of PNG files, whose frames keep the packed bands of rows that
  // did not change, shows the same pictures.
  std::filesystem::create_directories(film.path() / "png");
  film_the_bridge([&](AppOptions& o) { o.frames = (film.path() / "png" / "%05d.png").string(); });
  for (std::size_t k = 0; k < frames.rgb.size(); ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "%05zu.png", k + 1);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::vector<std::uint8_t> png = file_bytes(film.path() / "png" / name);
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << name;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << name;
    EXPECT_TRUE(rgb == frames.rgb[k]) << name;
  }

  // Where ffmpeg is installed, a decoder of its own shows the same pictures.
  if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) return;
  const std::filesystem::path raw = film.path() / "ffmpeg.rgb";
  const std::string command =
      "ffmpeg -loglevel fatal -i '" + (film.path() / "bridge.png").string() +
      "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 '" + raw.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<std::uint8_t> decoded = file_bytes(raw);
  const std::size_t frame_bytes = frames.rgb.front().size();
  ASSERT_EQ(decoded.size(), frames.rgb.size() * frame_bytes);
  for (std::size_t k = 0; k < frames.rgb.size(); ++k) {
    EXPECT_TRUE(std::equal(frames.rgb[k].begin(), frames.rgb[k].end(),
                           decoded.begin() + static_cast<std::ptrdiff_t>(k * frame_bytes)))
        << "ffmpeg's frame " << k + 1;
  }
}

// The bridge's frames from 18.1 s on: the weight over the hero's head (frame
// 114 of the whole film, shown since 18.078 s) from the start, and the
// speaker's sound from there.
TEST(Film, AFilmFromAMomentOnStartsWithTheScreenShownThen) {
  TempFolder film;
  for (const char* folder : {"whole", "from", "apng"}) {
    std::filesystem::create_directories(film.path() / folder);
  }
  film_the_bridge([&](AppOptions& o) { o.frames = (film.path() / "whole" / "%05d.vkd").string(); });
  film_the_bridge([&](AppOptions& o) {
    o.frames = (film.path() / "from" / "%05d.vkd").string();
    o.frames_from_s = 18.1;
  });
  film_the_bridge([&](AppOptions& o) {
    o.frames = (film.path() / "apng" / "from.png").string();
    o.frames_from_s = 18.1;
  });
  const FrameFilm whole = frame_film(film.path() / "whole");
  const FrameFilm from = frame_film(film.path() / "from");
  ASSERT_EQ(whole.rgb.size(), 253u);
  ASSERT_EQ(from.rgb.size(), whole.rgb.size() - 113);
  EXPECT_DOUBLE_EQ(from.times.front(), 18.1);
  for (std::size_t k = 0; k < from.rgb.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(from.rgb[k] == whole.rgb[k + 113]);
    if (k > 0) {
      EXPECT_DOUBLE_EQ(from.times[k], whole.times[k + 113]);
    }
  }
  expect_same_film(testing::read_apng(file_bytes(film.path() / "apng" / "from.png")), from);

  // A film that would start after the run has ended fails the run.
  AppOptions late;
  late.headless = true;
  late.game_dir = TAVEK_GAME_DIR;
  late.frames = (film.path() / "late.png").string();
  late.frames_from_s = 3600;
  const RunResult r = run(late);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("--frames: the run ended before the film's start"), std::string::npos)
      << r.errors;
  EXPECT_FALSE(std::filesystem::exists(film.path() / "late.png"));
}

// A WAV file as the game writes it: 16-bit mono PCM at the window's rate.
std::vector<std::int16_t> wav_samples(const std::vector<std::uint8_t>& bytes) {
  const auto u32 = [&](std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  };
  const auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  EXPECT_GE(bytes.size(), 44u);
  if (bytes.size() < 44) return {};
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1) << "PCM";
  EXPECT_EQ(u16(22), 1) << "mono";
  EXPECT_EQ(u32(24), 48000u);
  EXPECT_EQ(u16(34), 16) << "bits a sample";
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32(40), bytes.size() - 44);
  std::vector<std::int16_t> samples;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(u16(at)));
  }
  return samples;
}

// A tone of the sound log, `from_s` on: seconds into the sound file.
struct LoggedTone {
  double start_s, end_s, frequency_hz;
};

std::vector<LoggedTone> logged_tones(const std::string& log, double from_s) {
  std::vector<LoggedTone> tones;
  for (const std::string& line : split_lines(log)) {
    std::istringstream fields(line);
    double start_s = 0, frequency_hz = 0, ticks = 0;
    fields >> start_s >> frequency_hz >> ticks;
    const double end_s = start_s + ticks / kTicksPerSecond;
    if (end_s > from_s)
      tones.push_back({std::max(start_s, from_s) - from_s, end_s - from_s, frequency_hz});
  }
  return tones;
}

// The sound holds each tone of the log at its time, at its frequency (by
// its sign changes), and silence between them.
void expect_tones(const std::vector<std::int16_t>& samples, const std::vector<LoggedTone>& tones) {
  constexpr double kRate = 48000;
  // The log gives starts to the millisecond, and tones fade in and out.
  constexpr double kEdgeS = 0.006;
  // The speaker's filter that keeps the sound centred leaves a tail of a
  // few hundredths of a second behind a low tone, at 1 % of full scale.
  constexpr int kQuiet = 1000;
  const auto span_of = [&](double from_s, double to_s) {
    if (to_s <= from_s) return std::span<const std::int16_t>();
    const auto first = static_cast<std::size_t>(std::max(0.0, from_s) * kRate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to_s * kRate));
    return std::span<const std::int16_t>(samples).subspan(first, last > first ? last - first : 0);
  };
  double quiet_from_s = 0;
  for (const LoggedTone& tone : tones) {
    SCOPED_TRACE(std::to_string(tone.start_s) + " s, " + std::to_string(tone.frequency_hz) + " Hz");
    for (const std::int16_t sample : span_of(quiet_from_s + kEdgeS, tone.start_s - kEdgeS)) {
      ASSERT_LT(std::abs(sample), kQuiet) << "silence between tones";
    }
    const auto sound = span_of(tone.start_s + kEdgeS, tone.end_s - kEdgeS);
    ASSERT_GT(sound.size(), 400u);
    int changes = 0, loudest = 0;
    for (std::size_t k = 1; k < sound.size(); ++k) {
      changes += (sound[k - 1] < 0) != (sound[k] < 0);
      loudest = std::max(loudest, std::abs(static_cast<int>(sound[k])));
    }
    const double seconds = static_cast<double>(sound.size()) / kRate;
    EXPECT_NEAR(changes / (2 * seconds), tone.frequency_hz, 0.02 * tone.frequency_hz + 1 / seconds);
    EXPECT_GT(loudest, 32767 * 0.15) << "at the volume of 50";
    quiet_from_s = tone.end_s;
  }
  for (const std::int16_t sample : span_of(quiet_from_s + kEdgeS, samples.size() / kRate)) {
    ASSERT_LT(std::abs(sample), kQuiet) << "silence after the last tone";
  }
}

// The speaker of the bridge's run as a sound file, beside its sound log and
// its film: the tones of the log at their times, as long as the film, the
// same bytes for the same script; and from a moment on, the same tones
// from there.
TEST(Film, TheSpeakersSoundFileHoldsTheSoundLogsTonesInStepWithTheFilm) {
  TempFolder film;
  film_the_bridge([&](AppOptions& o) {
    o.frames = (film.path() / "bridge.png").string();
    o.sound_wav = (film.path() / "bridge.wav").string();
    o.sound_log = (film.path() / "tones.log").string();
  });
  film_the_bridge([&](AppOptions& o) { o.sound_wav = (film.path() / "again.wav").string(); });
  film_the_bridge([&](AppOptions& o) {
    o.sound_wav = (film.path() / "from.wav").string();
    o.frames_from_s = 18.1;
  });
  const std::vector<std::uint8_t> bytes = file_bytes(film.path() / "bridge.wav");
  EXPECT_TRUE(bytes == file_bytes(film.path() / "again.wav")) << "one script, the same bytes";
  const std::vector<std::int16_t> samples = wav_samples(bytes);
  const std::string log = file_text(film.path() / "tones.log");
  const std::vector<LoggedTone> tones = logged_tones(log, 0);
  ASSERT_GE(tones.size(), 100u);
  expect_tones(samples, tones);
  // The run goes on after its last frame for longer than a film's last
  // frame rests, so the film ends where the run does, and so does the sound.
  const testing::Apng animated = testing::read_apng(file_bytes(film.path() / "bridge.png"));
  double film_s = 0;
  for (const testing::ApngFrame& frame : animated.frames) film_s += frame.delay_s;
  EXPECT_NEAR(static_cast<double>(samples.size()) / 48000, film_s, 0.5e-3);
  EXPECT_GT(film_s, tones.back().end_s);

  const std::vector<std::int16_t> from = wav_samples(file_bytes(film.path() / "from.wav"));
  EXPECT_NEAR(static_cast<double>(from.size()) / 48000, film_s - 18.1, 0.5e-3);
  const std::vector<LoggedTone> from_tones = logged_tones(log, 18.1);
  ASSERT_EQ(from_tones.size(), 3u) << "the weight's fall, cut at 18.1 s, the crash and the crack";
  expect_tones(from, from_tones);
}

TEST(Film, APatternThatNamesNoFilmIsRefusedBeforeTheRun) {
  TempFolder game, film;
  make_game_folder(game);
  for (const std::string pattern :
       {"film.vkd", "%d-%d.png", "%d.gif", "gone/%d.png", "gone/film.png"}) {
    SCOPED_TRACE(pattern);
    AppOptions options;
    options.headless = true;
    options.game_dir = game.path().string();
    options.frames = (film.path() / pattern).string();
    const RunResult r = run(options);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("--frames"), std::string::npos) << r.errors;
    EXPECT_FALSE(std::filesystem::exists(film.path() / "frames.txt"));
  }
}

}  // namespace
}  // namespace tavek
