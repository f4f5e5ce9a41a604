// A film of a lost campaign, made as a player or a bug report would make it:
// the game run headless with --frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "formats/regular_file.hpp"
#include "shell/shell_run.hpp"
#include "story/campaign_stage.hpp"
#include "text/ascii.hpp"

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

TEST(Film, APatternThatNamesNoFilmIsRefusedBeforeTheRun) {
  TempFolder game, film;
  make_game_folder(game);
  for (const std::string pattern : {"film.png", "%d-%d.png", "%d.gif", "gone/%d.png"}) {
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
