/*
 * Runs the complete program headless through run_tavek and judges it by exit status, error text
 * and the files it leaves behind. Runs that play use a temporary copy of the game folder, because
 * a record rewrites the score file. One test plays a recorded demo to a new best score. The other
 * feeds a table of good and bad options and expects status 0 for a normal end, 1 for a failure met
 * while running and 2 for refused options or scripts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/run.hpp"
#include "formats/regular_file.hpp"
#include "services/game_folder.hpp"
#include "support/headless_device.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

using testing::TempFolder;

// A copy of the built game folder, so that a run may write its score file.
void copy_game_folder(const TempFolder& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(TAVEK_GAME_DIR)) {
    // Only plain files of the top level are copied, and the program itself is left out because the
    // tests call run_tavek in their own process.
    if (entry.is_regular_file() && entry.path().filename() != "tavek") {
      std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
  }
}

// The errors pointer is optional. Normal output is collected but not handed back.
int run(const AppOptions& options, std::string* errors = nullptr) {
  std::ostringstream out, err;
  const int status = run_tavek(options, out, err);
  if (errors) *errors = err.str();
  return status;
}

std::vector<std::string> score_lines(const TempFolder& folder) {
  const auto bytes = read_file_bytes(folder.path() / "Scores.VKD");
  return split_lines(std::string(bytes->begin(), bytes->end()));
}

TEST(AppRun, TheDemoScriptPlaysTrainingAndSetsARecord) {
  TempFolder game;
  copy_game_folder(game);
  AppOptions options;
  options.headless = true;
  options.game_dir = game.path().string();
  options.keys_file = std::string(TAVEK_SOURCE_DIR) + "/docs/training_demo.keys";
  options.shot_on_exit = (game.path() / "end.vkd").string();
  options.sound_log = (game.path() / "tones.log").string();
  ASSERT_EQ(run(options), 0);

  const std::vector<std::string> lines = score_lines(game);
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0], " 4 ");
  // The new record's name takes the place at index 15, and the former best follows on the next
  // line.
  EXPECT_EQ(lines[15], "ZED");
  EXPECT_EQ(lines[16], "TAV") << "the old best moved down a place";
  EXPECT_EQ(std::filesystem::file_size(game.path() / "end.vkd"), 64007u);
  EXPECT_GT(std::filesystem::file_size(game.path() / "tones.log"), 0u);
}

TEST(AppRun, ExitStatusTellsHowTheRunEnded) {
  TempFolder game;
  copy_game_folder(game);
  TempFolder empty;
  TempFolder scripts;
  scripts.write("bad.keys", "key Enter\nkey Banana\n");
  // After EXIT the game never looks at the keyboard again, so the shot
  // after it is never taken.
  const std::filesystem::path after = scripts.path() / "after.vkd";
  scripts.write("exit.keys",
                "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                "key Enter\nshot " +
                    after.string() + "\n");

  // This path is never created. It serves both as a missing game folder and as a missing parent
  // for output files.
  const std::string nowhere = (empty.path() / "none").string();
  // The message says where the game looked for its files.
  const std::string no_pictures =
      "File not found in load_picture \"Stars.VKD\" (looked in " + empty.path().string() + ")";
  const struct {
    const char* what;
    std::string game_dir;
    std::string keys;
    int status;
    const char* error;
    std::string shot = "";
    std::string record = "";
  } cases[] = {
      {"script used up", game.path().string(), "", 0, ""},
      {"EXIT chosen", game.path().string(), (scripts.path() / "exit.keys").string(), 0, ""},
      {"no data files", empty.path().string(), "", 1, no_pictures.c_str()},
      {"bad key script", game.path().string(), (scripts.path() / "bad.keys").string(), 2, "line 2"},
      {"no game folder", nowhere, "", 2, "no game folder"},
      {"a shot into no folder", game.path().string(), "", 2, "folder that does not exist",
       nowhere + "/end.png"},
      {"a shot of no known kind", game.path().string(), "", 2, "ending in .png or .vkd",
       (scripts.path() / "end.jpg").string()},
      {"a recording into no folder", game.path().string(), "", 2, "folder that does not exist", "",
       nowhere + "/keys.txt"},
      {"a recording that cannot be written", game.path().string(), "", 1, "cannot write /dev/full",
       "", "/dev/full"},
  };
  for (const auto& c : cases) {
    AppOptions options;
    options.headless = true;
    options.game_dir = c.game_dir;
    options.clock_s = 10 * 3600.0;
    // An empty string in the table means that the option stays unset, which differs from passing
    // an empty path.
    if (!c.keys.empty()) options.keys_file = c.keys;
    if (!c.shot.empty()) options.shot_on_exit = c.shot;
    if (!c.record.empty()) options.record_file = c.record;
    std::string errors;
    EXPECT_EQ(run(options, &errors), c.status) << c.what;
    // An empty expected text is found in any string, so the rows that end with status 0 check the
    // status alone.
    EXPECT_NE(errors.find(c.error), std::string::npos) << c.what << ": " << errors;
  }
  // The exit script presses Down six times, chooses EXIT and then asks for a shot. A file here
  // would mean that the script was read on after EXIT.
  EXPECT_FALSE(std::filesystem::exists(after));
}

}  // namespace
}  // namespace tavek
