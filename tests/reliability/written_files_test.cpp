// The files a run writes besides the score file: screens (shot directives
// and --shot-on-exit), recordings and sound logs. None ever replaces a file
// the game reads, and one that cannot be written fails the run and leaves no
// empty or half file behind.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/run.hpp"
#include "reliability/child_process.hpp"
#include "reliability/record_run.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;
using testing::ChildEnd;
using testing::file_text;
using testing::RecordRun;
using testing::TempFolder;

// Every file in a folder, by name, with what it holds.
std::map<std::string, std::string> folder_contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = file_text(entry.path());
  }
  return files;
}

// Key scripts come with bug reports, so a script, like a flag, that names a
// game file (in any case, through a link or a hard link) is refused before
// the game starts, and the game folder stays as it was.
TEST(WrittenFiles, AnOutputNamingAGameFileIsRefusedBeforeTheRun) {
  RecordRun run;
  TempFolder other;
  const fs::path g = run.game.path();
  fs::create_symlink(g / "Scores.VKD", other.path() / "scores-link.log");
  fs::create_hard_link(g / "Text.VKD", other.path() / "text-copy.log");
  fs::create_directory_symlink(g, other.path() / "game");
  // A film's folder where one frame's name is already a link to a game file.
  fs::create_directory(other.path() / "film");
  fs::create_symlink(g / "Scores.VKD", other.path() / "film" / "00003.png");
  const struct {
    const char* flag;
    fs::path path;
    std::string script;
    std::string named;
  } cases[] = {
      {"--shot-on-exit", g / "scores.vkd", "", "--shot-on-exit"},
      {"--shot-on-exit", other.path() / "game" / "Back.VKD", "", "--shot-on-exit"},
      {"--record", g / "Text.VKD", "", "--record"},
      {"--sound-log", g / "LEVEL3.LEV", "", "--sound-log"},
      {"--record", other.path() / "scores-link.log", "", "--record"},
      {"--sound-log", other.path() / "text-copy.log", "", "--sound-log"},
      {"--frames", other.path() / "film" / "%05d.png", "", "--frames"},
      {"", "", "key Enter\nshot " + (g / "Scores.VKD").string() + "\n", "key script line 2"},
      {"", "", "shot " + (other.path() / "game" / "logo.VKD").string() + "\n", "key script line 1"},
  };
  const std::map<std::string, std::string> before = folder_contents(g);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named + " " + c.path.string() + c.script);
    AppOptions options;
    options.headless = true;
    options.game_dir = g.string();
    const std::string flag = c.flag;
    if (flag == "--shot-on-exit") options.shot_on_exit = c.path.string();
    if (flag == "--record") options.record_file = c.path.string();
    if (flag == "--sound-log") options.sound_log = c.path.string();
    if (flag == "--frames") options.frames = c.path.string();
    if (!c.script.empty()) {
      run.scripts.write("shot.keys", c.script);
      options.keys_file = (run.scripts.path() / "shot.keys").string();
    }
    std::ostringstream out, err;
    EXPECT_EQ(run_tavek(options, out, err), 2);
    EXPECT_NE(err.str().find(c.named + (flag.empty() ? ": shot" : "")), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("would replace the game's own"), std::string::npos) << err.str();
    EXPECT_EQ(folder_contents(g), before);
  }
}

// A file-size limit on the game's process makes every write fail part-way,
// as a full disk does: the run ends with status 1 and the message, and the
// folder holds what it held before, no empty file and no half one.
TEST(WrittenFiles, AFailedWriteFailsTheRunAndLeavesNoFile) {
  RecordRun run;
  TempFolder out;
  const fs::path& o = out.path();
  const std::string old_screen = "an older screen";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string script;
    bool old_file;
    std::optional<rlim_t> limit;
    std::string message;
  } cases[] = {
      {"a screen at the end",
       {"--shot-on-exit", (o / "end.vkd").string()},
       "",
       false,
       1000,
       "cannot write " + (o / "end.vkd").string()},
      {"a screen at the end over an older one",
       {"--shot-on-exit", (o / "end.vkd").string()},
       "",
       true,
       1000,
       "cannot write"},
      {"a shot",
       {},
       "key Down\nshot " + (o / "menu.vkd").string() + "\n",
       false,
       1000,
       "key script line 2: cannot write"},
      {"a shot into no folder",
       {},
       "shot " + (o / "none" / "menu.png").string() + "\n",
       false,
       std::nullopt,
       "key script line 1: cannot write"},
      {"a recording",
       {"--record", (o / "keys.txt").string()},
       "key Down\n",
       false,
       10,
       "cannot write"},
      {"a sound log",
       {"--sound-log", (o / "tones.log").string()},
       "key Down\nkey Down\nkey Down\nkey Down\n",
       false,
       10,
       "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(o);
    fs::create_directory(o);
    if (c.old_file) out.write("end.vkd", old_screen);
    run.scripts.write("out.keys", c.script);
    std::vector<std::string> args = {"--headless", "--game-dir", run.game.path().string(), "--keys",
                                     (run.scripts.path() / "out.keys").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::ProcessLimits limits;
    limits.file_size_bytes = c.limit;
    const ChildEnd end = testing::run_game_process(args, limits);
    EXPECT_EQ(end.status, 1) << end.errors;
    EXPECT_NE(end.errors.find(c.message), std::string::npos) << end.errors;
    const std::map<std::string, std::string> expected =
        c.old_file ? std::map<std::string, std::string>{{"end.vkd", old_screen}}
                   : std::map<std::string, std::string>{};
    EXPECT_EQ(folder_contents(o), expected);
  }
}

}  // namespace
}  // namespace tavek
