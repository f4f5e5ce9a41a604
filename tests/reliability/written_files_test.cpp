// The files a run writes besides the score file: screens (shot directives
// and --shot-on-exit), recordings and sound logs. None ever replaces a file
// the game reads, and one that cannot be written fails the run and leaves no
// empty or half file behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "app/app_places.hpp"
#include "app/run.hpp"
#include "app/run_outputs.hpp"
#include "platform/screen_file.hpp"
#include "platform/script_player.hpp"
#include "reliability/child_process.hpp"
#include "reliability/record_run.hpp"
#include "services/palette.hpp"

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

// What --check-data says of the game folder `dir`.
std::string check_report(const fs::path& dir) {
  AppOptions check;
  check.check_data = true;
  check.check_dir = dir.string();
  std::ostringstream report, err;
  run_tavek(check, report, err);
  return report.str();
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
  // Installed data that this program does not know of, known by its marker.
  const fs::path installed = other.path() / "share" / "games" / "tavek";
  fs::create_directories(installed);
  fs::copy_file(g / "Text.VKD", installed / "Text.VKD");
  fs::copy_file(g / "Back.vkd", installed / "Back.vkd");
  std::ofstream(installed / kInstalledDataMarker).put(0);
  fs::create_symlink(g / "Stars.VKD", other.path() / "stars-link.png");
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
      {"--frames", other.path() / "stars-link.png", "", "--frames"},
      {"--sound-wav", other.path() / "game" / "level2.lev", "", "--sound-wav"},
      {"", "", "key Enter\nshot " + (g / "Scores.VKD").string() + "\n", "key script line 2"},
      {"", "", "shot " + (other.path() / "game" / "logo.VKD").string() + "\n", "key script line 1"},
      {"--record", installed / "Text.VKD", "", "--record"},
      {"--shot-on-exit", installed / "back.vkd", "", "--shot-on-exit"},
      {"", "", "shot " + (installed / "Back.vkd").string() + "\n", "key script line 1"},
      // The marker and the record of a player's folder's copies are the
      // game's files too: either, replaced, would change where the game plays.
      {"--record", g / kInstalledDataMarker, "", "--record"},
      {"--sound-log", g / ".tavek-copies", "", "--sound-log"},
  };
  const std::map<std::string, std::string> before = folder_contents(g);
  const std::map<std::string, std::string> installed_before = folder_contents(installed);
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
    if (flag == "--sound-wav") options.sound_wav = c.path.string();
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
    EXPECT_EQ(folder_contents(installed), installed_before);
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

// Links planted at every name the run's outputs use, final and temporary
// (the film once wrote each frame through a fixed ".00001.part.png"),
// pointing at the player's files and at a game file: the run writes its own
// new files in their place, and what the links point at stays as it was.
TEST(WrittenFiles, NoOutputWritesThroughALinkPlantedAtItsNames) {
  RecordRun run;
  TempFolder out;
  TempFolder elsewhere;
  const fs::path& o = out.path();
  const fs::path g = run.game.path();
  fs::create_directory(o / "film");
  elsewhere.write("photo.png", "a photo");
  const fs::path photo = elsewhere.path() / "photo.png";
  const fs::path missing = elsewhere.path() / "not-there.png";
  const std::vector<std::pair<fs::path, fs::path>> links = {
      {o / "film" / "00001.png", photo},
      {o / "film" / "00002.png", missing},
      {o / "film" / ".00001.part.png", g / "Back.vkd"},
      {o / "film" / ".00002.part.png", photo},
      {o / "film" / "frames.txt", photo},
      {o / "end.png", photo},
      {o / ".end.png.part", missing},
      {o / "keys.txt", photo},
      {o / "tones.log", missing},
      {o / "run.wav", photo},
      {o / "menu.png", photo},
  };
  for (const auto& [link, target] : links) fs::create_symlink(target, link);
  const std::map<std::string, std::string> game_before = folder_contents(g);
  const std::string report_before = check_report(g);
  run.scripts.write("film.keys", "key Down\nshot " + (o / "menu.png").string() + "\nkey Down\n");
  const ChildEnd end = testing::run_game_process(
      {"--headless", "--game-dir", g.string(), "--keys",
       (run.scripts.path() / "film.keys").string(), "--frames", (o / "film" / "%05d.png").string(),
       "--shot-on-exit", (o / "end.png").string(), "--record", (o / "keys.txt").string(),
       "--sound-log", (o / "tones.log").string(), "--sound-wav", (o / "run.wav").string(),
       "--replace-shots"});
  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_EQ(file_text(photo), "a photo");
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(folder_contents(g), game_before);
  for (const char* name : {"film/00001.png", "film/00002.png", "film/frames.txt", "end.png",
                           "keys.txt", "tones.log", "run.wav", "menu.png"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(o / name))) << name;
  }
  EXPECT_EQ(check_report(g), report_before);
}

// A key script's shot makes a new file: one that names a file already there
// is refused before the run unless the person running it says so; a name the
// script shot itself may be shot again; and a file that something else makes
// at the name during the run ends it, that file untouched.
TEST(WrittenFiles, AShotMakesANewFileUnlessReplacingIsAllowed) {
  RecordRun run;
  TempFolder out;
  const fs::path photo = out.path() / "holiday.png";
  out.write("holiday.png", "a photo");
  run.scripts.write("shots.keys", "key Down\nshot " + photo.string() + "\n");
  AppOptions options;
  options.headless = true;
  options.game_dir = run.game.path().string();
  options.keys_file = (run.scripts.path() / "shots.keys").string();
  {
    std::ostringstream report, err;
    EXPECT_EQ(run_tavek(options, report, err), 2);
    EXPECT_NE(err.str().find("key script line 2: shot would replace a file that is already there"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(file_text(photo), "a photo");
  }
  {
    options.replace_shots = true;
    std::ostringstream report, err;
    EXPECT_EQ(run_tavek(options, report, err), 0) << err.str();
    EXPECT_EQ(file_text(photo).substr(1, 3), "PNG");
    options.replace_shots = false;
  }
  {
    const fs::path twice = out.path() / "twice.vkd";
    run.scripts.write("twice.keys",
                      "shot " + twice.string() + "\nkey Down\nshot " + twice.string() + "\n");
    options.keys_file = (run.scripts.path() / "twice.keys").string();
    std::ostringstream report, err;
    EXPECT_EQ(run_tavek(options, report, err), 0) << err.str();
    EXPECT_TRUE(fs::is_regular_file(twice));
  }
  {
    const fs::path late = out.path() / "late.png";
    ScriptPlayer player(parse_key_script("shot " + late.string() + "\n"), out.path());
    out.write("late.png", "made during the run");
    static const Pixels kPixels{};
    const Frame frame{kPixels, vga_default_palette(), 1};
    KeyBuffer keys;
    try {
      player.run_due_steps(keys, 0, &frame);
      ADD_FAILURE() << "the shot replaced a file made during the run";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 1);
    }
    EXPECT_EQ(file_text(late), "made during the run");
  }
}

// Before the run starts: no output names a game file of the player's own
// folder or of the installed data, wherever the run plays; no two outputs
// name one file, nor does one name the key script being played; and every
// output's folder must exist.
TEST(WrittenFiles, OutputsThatMeetAGameFolderOrOneAnotherAreRefusedBeforeTheRun) {
  RecordRun run;
  TempFolder user, installed, out;
  for (const fs::path& dir : {user.path(), installed.path()}) {
    fs::copy_file(run.game.path() / "Text.VKD", dir / "Text.VKD");
    fs::copy_file(run.game.path() / "Scores.VKD", dir / "Scores.VKD");
  }
  const fs::path& o = out.path();
  fs::create_directory(o / "film");
  const fs::path keys = run.scripts.path() / "k.keys";
  run.scripts.write("k.keys", "key Down\n");
  const struct {
    const char* what;
    std::function<void(AppOptions&)> set;
    std::string script;
    std::string message;
  } cases[] = {
      {"a shot over the player's score file", [](AppOptions&) {},
       "shot " + (user.path() / "Scores.VKD").string() + "\n",
       "key script line 1: shot would replace the game's own Scores.VKD"},
      {"a shot over the installed phrase file", [](AppOptions&) {},
       "key Down\nshot " + (installed.path() / "text.vkd").string() + "\n",
       "key script line 2: shot would replace the game's own Text.VKD"},
      {"a recording over the player's score file",
       [&](AppOptions& a) { a.record_file = (user.path() / "SCORES.VKD").string(); }, "",
       "--record would replace the game's own Scores.VKD"},
      {"the sound log over the film's index",
       [&](AppOptions& a) {
         a.frames = (o / "film" / "%05d.png").string();
         a.sound_log = (o / "film" / "frames.txt").string();
       },
       "", "--sound-log names the file that --frames writes"},
      {"a screen at the end over a frame",
       [&](AppOptions& a) {
         a.frames = (o / "film" / "%05d.png").string();
         a.shot_on_exit = (o / "film" / "00002.png").string();
       },
       "", "--shot-on-exit names a frame that --frames writes"},
      {"the sound over the film of one file",
       [&](AppOptions& a) {
         a.frames = (o / "run.png").string();
         a.sound_wav = (o / "film" / ".." / "run.png").string();
       },
       "", "--sound-wav names the file that --frames writes"},
      {"a film of one file over the recording",
       [&](AppOptions& a) {
         a.record_file = (o / "keys.png").string();
         a.frames = (o / "keys.png").string();
       },
       "", "--record names the file that --frames writes"},
      {"the recording over the key script", [&](AppOptions& a) { a.record_file = keys.string(); },
       "key Down\n", "--record would replace the key script being played"},
      {"the recording and the sound log in one file",
       [&](AppOptions& a) {
         a.record_file = (o / "run.txt").string();
         a.sound_log = (o / "." / "run.txt").string();
       },
       "", "--record names the file that --sound-log writes"},
      {"a shot over the screen at the end",
       [&](AppOptions& a) { a.shot_on_exit = (o / "end.png").string(); },
       "shot " + (o / "film" / ".." / "end.png").string() + "\n",
       "key script line 1: shot names the file that --shot-on-exit writes"},
      {"a shot into a folder that does not exist", [](AppOptions&) {},
       "shot " + (o / "none" / "menu.png").string() + "\n",
       "key script line 1: shot names a folder that does not exist"},
  };
  AppPlaces places;
  places.user_dir = user.path();
  places.installed_dir = installed.path();
  const std::map<std::string, std::string> user_before = folder_contents(user.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppOptions options;
    options.headless = true;
    options.game_dir = run.game.path().string();
    c.set(options);
    if (!c.script.empty()) {
      run.scripts.write("k.keys", c.script);
      options.keys_file = keys.string();
    }
    std::ostringstream report, err;
    EXPECT_EQ(run_tavek(options, report, err, {}, places), 2);
    EXPECT_NE(err.str().find("tavek: " + c.message), std::string::npos) << err.str();
    EXPECT_EQ(folder_contents(user.path()), user_before);
    EXPECT_EQ(folder_contents(o), (std::map<std::string, std::string>{{"film", "(missing)"}}));
  }
}

// An output folder the player may not write is refused before the game
// starts, so that no one plays a whole game in the window to lose its
// recording.
TEST(WrittenFiles, AnOutputFolderThatCannotBeWrittenIsRefusedBeforeTheRun) {
  RecordRun run;
  run.hand_to_player();
  TempFolder out;
  ::chmod(out.path().c_str(), 0555);
  ::chmod(run.scripts.path().c_str(), 0755);
  std::vector<std::string> args = run.args();
  args.insert(args.end(), {"--record", (out.path() / "keys.txt").string()});
  const std::string old_text = file_text(run.score_path());
  testing::ProcessLimits unprivileged;
  unprivileged.unprivileged = true;
  const ChildEnd end = testing::run_game_process(args, unprivileged);
  ::chmod(out.path().c_str(), 0755);
  EXPECT_EQ(end.status, 2) << end.errors;
  EXPECT_NE(end.errors.find("--record cannot write in the folder " + out.path().string() + ": " +
                            std::strerror(EACCES)),
            std::string::npos)
      << end.errors;
  EXPECT_EQ(file_text(run.score_path()), old_text) << "the game was played";
  EXPECT_TRUE(fs::is_empty(out.path()));
}

// The folder of a run's outputs is checked before the run, then swapped for
// a link to the game folder (an exchange of the two names in one step) once
// the first shot is there: the later shot, the last screen, the recording and
// the film (its frames and frames.txt, or its one animated PNG, written at the
// end) still go into the folder that was checked, under its new name, and the
// game folder stays as it was. The game is held between its shots by a FIFO
// that the test reads only once it has made the swap; a key after it changes
// the screen, so that the film takes a frame after the swap.
TEST(WrittenFiles, AnOutputFolderSwappedForALinkAfterTheCheckStillTakesTheFiles) {
  struct Case {
    std::string film;
    std::vector<std::string> film_files;
  };
  const std::vector<Case> cases = {
      {"%05d.vkd", {"frames.txt", "00001.vkd", "00002.vkd"}},
      {"Film.png", {"Film.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.film);
    RecordRun run;
    TempFolder work;
    const fs::path g = run.game.path();
    const fs::path out = work.path() / "out2";
    const fs::path swapped = work.path() / "decoy";
    fs::create_directory(out);
    fs::create_directory_symlink(g, swapped);
    const fs::path pipe = work.path() / "pipe.vkd";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Two screens fill the FIFO's buffer, so the second waits to be read.
    run.scripts.write("swap.keys", "shot " + (out / "first.png").string() + "\nshot " +
                                       pipe.string() + "\nshot " + pipe.string() +
                                       "\nkey Enter\nshot " + (out / "Back.vkd").string() + "\n");
    const std::map<std::string, std::string> game_before = folder_contents(g);
    const std::string report_before = check_report(g);
    std::atomic<bool> done{false};
    std::atomic<bool> exchanged{false};
    std::thread attacker([&] {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!fs::exists(out / "first.png") && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      exchanged =
          ::renameat2(AT_FDCWD, out.c_str(), AT_FDCWD, swapped.c_str(), RENAME_EXCHANGE) == 0;
      char buffer[65536];
      while (!done) {
        if (::read(reader, buffer, sizeof buffer) <= 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    });
    testing::ProcessLimits limits;
    limits.seconds = 30;
    const ChildEnd end = testing::finish_child(testing::start_game_process(
        {"--headless", "--game-dir", g.string(), "--keys",
         (run.scripts.path() / "swap.keys").string(), "--replace-shots", "--record",
         (out / "Text.VKD").string(), "--shot-on-exit", (out / "Stars.VKD").string(), "--frames",
         (out / c.film).string()},
        limits));
    done = true;
    attacker.join();
    ::close(reader);
    ASSERT_TRUE(exchanged) << std::strerror(errno);
    ASSERT_TRUE(fs::is_symlink(out)) << "the output folder's name is now the link";
    EXPECT_EQ(end.status, 0) << end.errors;
    EXPECT_EQ(folder_contents(g), game_before);
    std::vector<std::string> names = {"first.png", "Back.vkd", "Text.VKD", "Stars.VKD"};
    names.insert(names.end(), c.film_files.begin(), c.film_files.end());
    for (const std::string& name : names) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(swapped / name))) << name;
    }
    EXPECT_EQ(check_report(g), report_before);
  }
}

// A FIFO or a device at an output's name is written into as it stands, and
// its folder is not asked (only root may write /dev): a FIFO that nothing
// reads is refused at once instead of holding the run for ever, and a shot's
// FIFO is something already there. Each run is killed if it hangs.
TEST(WrittenFiles, FifosAndDevicesAreWrittenIntoAndAFifoNoOneReadsIsRefused) {
  RecordRun run;
  run.hand_to_player();
  TempFolder work;
  const fs::path fifo = work.path() / "out.vkd";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  ::chmod(work.path().c_str(), 0777);
  ::chmod(fifo.c_str(), 0666);
  ::chmod(run.scripts.path().c_str(), 0755);
  run.scripts.write("shot.keys", "key Down\nshot " + fifo.string() + "\n");
  ::chmod((run.scripts.path() / "shot.keys").c_str(), 0644);
  const std::string shot_keys = (run.scripts.path() / "shot.keys").string();
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {"the last screen into a FIFO no one reads",
       {"--shot-on-exit", fifo.string()},
       1,
       "cannot write " + fifo.string() + ": it is a FIFO that nothing reads from"},
      {"a recording into it", {"--record", fifo.string()}, 1, "a FIFO that nothing reads from"},
      {"a sound log into it", {"--sound-log", fifo.string()}, 1, "a FIFO that nothing reads from"},
      {"a shot at it",
       {"--keys", shot_keys},
       2,
       "key script line 2: shot would replace a file that is already there"},
      {"a shot at it, replacing allowed",
       {"--keys", shot_keys, "--replace-shots"},
       1,
       "key script line 2: cannot write " + fifo.string() + ": it is a FIFO that nothing reads"},
      {"a recording into a full device",
       {"--record", "/dev/full"},
       1,
       "cannot write /dev/full: the disk is full"},
      {"a recording into the null device", {"--record", "/dev/null"}, 0, ""},
      {"the last screen through a link to it",
       {"--shot-on-exit", (work.path() / "null.png").string()},
       0,
       ""},
  };
  fs::create_symlink("/dev/null", work.path() / "null.png");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless", "--game-dir", run.game.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::ProcessLimits limits;
    limits.unprivileged = true;
    limits.seconds = 20;
    const ChildEnd end = testing::run_game_process(args, limits);
    EXPECT_EQ(end.status, c.status) << end.errors;
    EXPECT_NE(end.errors.find(c.message), std::string::npos) << end.errors;
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  }
}

// A FIFO that is read takes the whole file, as a device does.
TEST(WrittenFiles, AFifoThatIsReadTakesTheWholeRecording) {
  RecordRun run;
  TempFolder work;
  const fs::path fifo = work.path() / "keys.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string read_back;
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    ssize_t n = 0;
    while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) read_back.append(buffer, n);
    if (fd >= 0) ::close(fd);
  });
  std::vector<std::string> args = run.args();
  const fs::path record = work.path() / "keys.txt";
  args.insert(args.end(), {"--record", record.string()});
  ASSERT_EQ(testing::run_game_process(args).status, 0);
  args.back() = fifo.string();
  testing::ProcessLimits limits;
  limits.seconds = 20;
  const ChildEnd end = testing::run_game_process(args, limits);
  reader.join();
  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_EQ(read_back, file_text(record));
}

// A key script's screens are bounded in files and in bytes, each shot
// counted at the most its kind of file takes: a script past either bound is
// refused before the run, naming the line that crosses it, with nothing
// written. A script at the bound passes the check. (Before, 20,000 shots of
// one name wrote 1.3 GB.)
TEST(WrittenFiles, AScriptWritingMoreScreensThanARunMayIsRefusedBeforeTheRun) {
  RecordRun run;
  TempFolder out;
  const fs::path& o = out.path();
  const auto script_of = [&](std::size_t shots, bool one_name, const char* ending) {
    std::string text;
    for (std::size_t k = 1; k <= shots; ++k) {
      text += "shot " +
              (o / ((one_name ? std::string("s") : "s" + std::to_string(k)) + ending)).string() +
              "\n";
    }
    return text;
  };
  const std::uint64_t vkd_bytes = largest_screen_file_bytes("s.vkd");
  const std::size_t most_vkd_shots = kMaxShotBytes / vkd_bytes;
  const struct {
    const char* what;
    std::string script;
    std::string message;
  } cases[] = {
      {"a screen file more than allowed", script_of(kMaxShotFiles + 1, false, ".png"),
       "key script line " + std::to_string(kMaxShotFiles + 1) + ": shot would make more than the " +
           std::to_string(kMaxShotFiles) + " screen files"},
      {"one name shot past the bytes", script_of(most_vkd_shots + 1, true, ".vkd"),
       "key script line " + std::to_string(most_vkd_shots + 1) +
           ": shot would take the key script's screens past the 1024 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run.scripts.write("many.keys", c.script);
    AppOptions options;
    options.headless = true;
    options.game_dir = run.game.path().string();
    options.keys_file = (run.scripts.path() / "many.keys").string();
    std::ostringstream report, err;
    EXPECT_EQ(run_tavek(options, report, err), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_TRUE(fs::is_empty(o));
  }
  for (const auto& [files, one_name, ending] :
       {std::tuple{kMaxShotFiles, false, ".png"}, std::tuple{most_vkd_shots, true, ".vkd"}}) {
    AppOptions options;
    std::ostringstream err;
    const KeyScript script = parse_key_script(script_of(files, one_name, ending));
    const std::optional<RunOutputs> outputs =
        check_run_outputs(options, script, {run.game.path()}, err);
    ASSERT_TRUE(outputs) << err.str();
    EXPECT_EQ(outputs->shots.size(), files);
  }
}

// A message that repeats a script's or a flag's text shows its control
// bytes escaped: a shot's name cannot clear the terminal or retitle it.
TEST(WrittenFiles, MessagesShowTheControlBytesOfOutsideTextEscaped) {
  RecordRun run;
  const std::string hostile = "\x1b[2J\x1b]0;T\x07";
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      {"a shot's name", "shot " + hostile + ".txt\n", {}, "\\x1B[2J\\x1B]0;T\\x07.txt"},
      {"a shot's folder", "shot " + hostile + "/a.png\n", {}, "\\x1B[2J\\x1B]0;T\\x07"},
      {"a key's name", "key " + hostile + "\n", {}, "unknown key name"},
      {"a flag's file", "", {"--shot-on-exit", hostile + ".txt"}, "\\x1B[2J\\x1B]0;T\\x07.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run.scripts.write("hostile.keys", c.script);
    std::vector<std::string> args = {"--headless", "--game-dir", run.game.path().string(), "--keys",
                                     (run.scripts.path() / "hostile.keys").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ChildEnd end = testing::run_game_process(args);
    EXPECT_EQ(end.status, 2) << end.errors;
    EXPECT_NE(end.errors.find(c.shown), std::string::npos) << end.errors;
    for (const char byte : end.errors) {
      EXPECT_TRUE(byte == '\n' || (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f))
          << "a raw control byte " << static_cast<int>(byte) << " in: " << end.errors;
    }
  }
}

}  // namespace
}  // namespace tavek
