/*
 * Runs the game folder check on temporary copies of the shipped folder, first whole, then each
 * broken in a known way, and looks for the fault in what comes back. A copy is filled by
 * copy_shipped_folder and damaged either directly or by a function that edit builds. Some tests
 * then read the DataProblem list from check_game_folder, others go through run_tavek and compare
 * status and text, and the last starts the built program in a shell. Copies are made afresh for
 * each broken case, so one fault cannot colour the next.
 */
#include "check/data_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include "app/run.hpp"
#include "check/picture_check.hpp"
#include "services/game_folder.hpp"
#include "support/headless_device.hpp"
#include "support/windows_skips.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Lines = std::vector<std::string>;

// The folder as it ships: the data files from the source and every picture
// the build drew.
void copy_shipped_folder(const fs::path& to) {
  // The target must not hold these files yet: copy_file without options throws when the
  // destination exists.
  for (const char* name : {"Text.VKD", "Scores.VKD"}) {
    fs::copy_file(fs::path(TAVEK_SOURCE_DIR) / "data" / name, to / name);
  }
  for (const char* name : kGamePictures) fs::copy_file(fs::path(TAVEK_GAME_DIR) / name, to / name);
}

// Expects a file that is there, as it is after copy_shipped_folder.
Lines read_lines(const fs::path& path) {
  const auto bytes = read_file_bytes(path);
  return split_lines(std::string(bytes->begin(), bytes->end()));
}

// Every line gets CR LF, the last one too, and binary mode keeps Windows from turning the LF into
// a second CR LF.
void write_lines(const fs::path& path, const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Changes the lines of a text file of the folder.
std::function<void(const fs::path&)> edit(const char* file,
                                          const std::function<void(Lines&)>& change) {
  // Captures by copy because the returned function is called after edit has returned, when the
  // caller's temporary change is gone. Only the pointer of file is copied, so pass a string
  // literal.
  return [=](const fs::path& folder) {
    Lines lines = read_lines(folder / file);
    change(lines);
    write_lines(folder / file, lines);
  };
}

// Each problem starts on a new line, so the list reads well behind a failed expectation.
std::string all_of(const std::vector<DataProblem>& problems) {
  std::string text;
  for (const DataProblem& p : problems) text += "\n  " + describe(p);
  return text;
}

// The baseline for the other tests: as the untouched copy gives no problem, one found in a broken
// copy comes from the damage done to it.
TEST(DataCheck, TheShippedFolderIsGood) {
  TempFolder folder;
  copy_shipped_folder(folder.path());
  const std::vector<DataProblem> problems = check_game_folder(folder.path());
  EXPECT_TRUE(problems.empty()) << all_of(problems);
}

TEST(DataCheck, EachFaultOfABrokenCopyIsNamedWithItsFileAndLine) {
  // Line numbers count from 1, and 0 stands for a fault of the file as a whole, such as a missing
  // file or a picture of the wrong length.
  struct Expected {
    const char* file;
    int line;
    const char* words;  // part of the message
  };
  const struct {
    const char* what;
    std::function<void(const fs::path&)> breaks;
    Expected expected;
  } cases[] = {
      {"no phrase file",
       [](const fs::path& f) { fs::remove(f / "Text.VKD"); },
       {"Text.VKD", 0, "File not found"}},
      {"a phrase file of 400 lines",
       edit("Text.VKD", [](Lines& l) { l.pop_back(); }),
       {"Text.VKD", 401, "the game reads 401"}},
      // The checker reads no more of a file than the game does.
      {"a phrase file of one line without an end",
       [](const fs::path& f) {
         std::ofstream(f / "Text.VKD", std::ios::binary | std::ios::trunc)
             << std::string(1 << 20, 'x');
       },
       {"Text.VKD", 1, "at least 4096 characters"}},
      {"a phrase file that goes on",
       edit("Text.VKD", [](Lines& l) { l.resize(5000, "more"); }),
       {"Text.VKD", 402, "goes on past line 401"}},
      {"a score file of 29 lines",
       edit("Scores.VKD", [](Lines& l) { l.pop_back(); }),
       {"Scores.VKD", 30, "15 times and 15 names"}},
      {"a time that is no number",
       edit("Scores.VKD", [](Lines& l) { l[3 - 1] = "soon"; }),
       {"Scores.VKD", 3, "reads as 32767"}},
      {"a time with words after it",
       edit("Scores.VKD", [](Lines& l) { l[15 - 1] = " 900 seconds"; }),
       {"Scores.VKD", 15, "reads only 900"}},
      {"times not best first",
       edit("Scores.VKD", [](Lines& l) { std::swap(l[0], l[1]); }),
       {"Scores.VKD", 2, "best time first"}},
      {"a name with blanks around it",
       edit("Scores.VKD", [](Lines& l) { l[17 - 1] = " AB "; }),
       {"Scores.VKD", 17, "the name \"AB\""}},
      {"a missing picture",
       [](const fs::path& f) { fs::remove(f / "level3.lev"); },
       {"level3.lev", 0, "File not found"}},
      {"a picture cut short",
       [](const fs::path& f) { fs::resize_file(f / "Back.vkd", 32007); },
       {"Back.vkd", 0, "holds 32000 bytes of pixels"}},
      {"a picture with more after the screen",
       [](const fs::path& f) { fs::resize_file(f / "Back.vkd", 1 << 20); },
       {"Back.vkd", 0, "holds more than 64000 bytes of pixels"}},
      {"a picture whose header says less",
       [](const fs::path& f) {
         // Opening for both reading and writing keeps the rest of the file, where writing alone
         // would empty it. Byte 6 is the high byte of the pixel count: 64000 is 0xFA00, so putting
         // 0x10 there makes 0x1000, which is 4096.
         std::fstream file(f / "logo.vkd", std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(6);
         file.put('\x10');
       },
       {"logo.vkd", 0, "its header says 4096"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    copy_shipped_folder(folder.path());
    c.breaks(folder.path());
    const std::vector<DataProblem> problems = check_game_folder(folder.path());
    const Expected& e = c.expected;
    // One matching problem is enough, since a single fault may bring others with it. File and line
    // must agree exactly, the message only in part.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const DataProblem& p) {
                              return p.file == e.file && p.line == e.line &&
                                     p.message.find(e.words) != std::string::npos;
                            }))
        << "expected " << e.file << ":" << e.line << " \"..." << e.words << "...\"; got"
        << all_of(problems);
  }
}

TEST(DataCheck, TheFlagListsTheProblemsAndTellsByItsStatus) {
  TempFolder good, broken;
  copy_shipped_folder(good.path());
  copy_shipped_folder(broken.path());
  edit("Text.VKD", [](Lines& l) { l[20 - 1] = Lines::value_type(41, 'x'); })(broken.path());
  fs::remove(broken.path() / "blam.vkd");

  // The status tells the outcomes apart: 0 for a good folder, 1 for problems found, 2 for a path
  // that is no folder.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err = "";
  } cases[] = {
      {{"--check-data", good.path().string()}, 0, good.path().string() + ": good"},
      // Without a folder of its own the check reads the game's folder.
      {{"--game-dir", good.path().string(), "--check-data"}, 0, good.path().string() + ": good"},
      {{"--check-data", broken.path().string()},
       1,
       "Text.VKD:20: has 41 characters; a line holds at most 40\n"
       "blam.vkd: missing; the game stops with \"File not found\"\n" +
           broken.path().string() + ": 2 problems\n"},
      // A file of the folder named in its place: the player is told which
      // folder to name.
      {{"--check-data", (good.path() / "Text.VKD").string()},
       2,
       "",
       (good.path() / "Text.VKD").string() + " is a file, not a game folder: name the folder " +
           "that holds it (" + good.path().string() + ")\n"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Going through parse_options tests the flags as typed, together with the run they lead to.
    const std::optional<AppOptions> options = parse_options(c.args, error);
    ASSERT_TRUE(options) << error;
    std::ostringstream out, err;
    EXPECT_EQ(run_tavek(*options, out, err), c.status) << out.str() << err.str();
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
  }
}

// The check reads the player's settings file too, as the game would, and
// counts each line the game would skip among the folder's problems.
TEST(DataCheck, TheSettingsFileIsCheckedWithTheFolder) {
  TempFolder good, config;
  copy_shipped_folder(good.path());
  AppPlaces places;
  // Points the run at a settings file in a temporary folder, so the settings of whoever runs the
  // tests play no part.
  places.config_file = config.path() / "tavek.conf";
  const struct {
    const char* what;
    std::optional<std::string> settings;
    int status;
    std::string out;
  } cases[] = {
      {"no settings file", std::nullopt, 0, ": good"},
      {"good settings behind a mark, with CR LF", "\xEF\xBB\xBFvolume = 30\r\nmute = no\r\n", 0,
       ": good"},
      {"a line the game skips", "volume = 30\nvolume = loud\n", 1,
       os::utf8_of(config.path() / "tavek.conf") +
           ":2: volume needs a whole number from 0 to 100, not \"loud\"; the game skips the "
           "line\n" +
           good.path().string() + ": 1 problem\n"},
  };
  for (const auto& c : cases) {
    // Clears what the case before wrote; remove does not mind a file that is not there.
    fs::remove(config.path() / "tavek.conf");
    if (c.settings) config.write("tavek.conf", *c.settings);
    AppOptions options;
    options.check_data = true;
    options.check_dir = good.path().string();
    std::ostringstream out, err;
    EXPECT_EQ(run_tavek(options, out, err, {}, places), c.status) << c.what << out.str();
    EXPECT_NE(out.str().find(c.out), std::string::npos) << c.what << "\n" << out.str();
  }
}

// The player's window settings are no part of a headless run: their
// warnings show only where a window is to open (here on no display, so the
// run ends there, but only after the warning). The data check lists their
// bad lines as problems of its own instead.
TEST(DataCheck, TheWindowSettingsAreWarnedAboutOnlyWhereAWindowOpens) {
  TAVEK_SKIP_ON_WINDOWS_SHELL();
  TempFolder good, config;
  copy_shipped_folder(good.path());
  fs::create_directories(config.path() / "tavek");
  // The unnamed stream closes at the end of this statement, so the line is on disk before the
  // program starts.
  std::ofstream(config.path() / "tavek" / "tavek.conf") << "volume = loud\n";
  const struct {
    const char* flags;
    bool warned;
  } cases[] = {{"--check-data", false}, {"--headless", false}, {"--window", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // The program runs inside the good folder, which is why --game-dir is a dot. Unsetting both
    // display variables keeps a window from opening, and 2>&1 is needed because popen hands over
    // standard output only.
    const std::string command =
        "cd '" + good.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
        config.path().string() + "' '" TAVEK_GAME_DIR "/tavek' " + c.flags + " --game-dir . 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    ::pclose(pipe);
    // Checks both ways: the warning must be there for --window and absent for the others. The data
    // check writes its problems as "tavek.conf:1:", so its own listing does not match these words.
    EXPECT_EQ(output.find("tavek.conf, line 1") != std::string::npos, c.warned) << output;
  }
}

}  // namespace
}  // namespace tavek
