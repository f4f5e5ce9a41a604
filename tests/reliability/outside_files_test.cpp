// Files from outside the program that are no regular files, or cannot be
// read: a folder where a file should be (an easy `mkdir -p` slip), a FIFO, a
// link to /dev/zero, a file the player may not read, a file whose read fails.
// Each reader says what is wrong with the file, named, and ends as its kind
// of file ends (the settings are skipped, a key script is a usage error, a
// data file is the game's fatal error); none hangs or grows without bound.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/first_run_copies.hpp"
#include "reliability/child_process.hpp"
#include "support/headless_device.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;
using testing::ChildEnd;
using testing::ProcessLimits;
using testing::TempFolder;

// Far longer than a normal start takes, even under the sanitizers; a reader
// that hangs on a FIFO is killed by it.
constexpr unsigned kTimeBound_s = 30;
// The game holds about 10 MB; AddressSanitizer's builds hold several times
// that of their own. A reader that reads /dev/zero to its end goes far past.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryBoundKb = 256 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kMemoryBoundKb = 256 * 1024;
#else
constexpr long kMemoryBoundKb = 64 * 1024;
#endif
#else
constexpr long kMemoryBoundKb = 64 * 1024;
#endif

enum class Special { Folder, Fifo, DevZero, Unreadable, ReadError };

struct SpecialCase {
  Special kind;
  const char* what;
  std::string reason;  // as the message gives it
};

const std::vector<SpecialCase>& special_cases() {
  static const std::vector<SpecialCase> cases = {
      {Special::Folder, "a folder", "it is a folder, not a file"},
      {Special::Fifo, "a FIFO", "it is a FIFO, not a file"},
      {Special::DevZero, "a link to /dev/zero", "it is a device, not a file"},
      {Special::Unreadable, "a file no one may read", std::strerror(EACCES)},
      // Reading /proc/self/mem from its start fails: nothing is mapped at 0.
      {Special::ReadError, "a file whose read fails", std::strerror(EIO)},
  };
  return cases;
}

// Puts the special file at `path`, in place of what was there.
void make_special(Special kind, const fs::path& path) {
  fs::remove_all(path);
  fs::create_directories(path.parent_path());
  switch (kind) {
    case Special::Folder:
      fs::create_directory(path);
      break;
    case Special::Fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
      break;
    case Special::DevZero:
      fs::create_symlink("/dev/zero", path);
      break;
    case Special::Unreadable:
      std::ofstream(path) << "volume = 10\n";
      fs::permissions(path, fs::perms::none);
      break;
    case Special::ReadError:
      fs::create_symlink("/proc/self/mem", path);
      break;
  }
}

// One reader of the game: where its file lies in the scratch folder of a run
// (which holds a copy of the game folder in game/), and how that run ends.
struct Reader {
  const char* name;
  const char* file;
  int status;
  // What the message says before the reason.
  std::string message;
  // Whether the reader takes in the whole file (the game's data files are
  // read only as far as the game needs them).
  bool reads_whole_file = false;
  // Whether the run asks for a window: the window's settings are read in
  // every run, but warned about only where a window is to open.
  bool asks_for_window = false;
};

const std::vector<Reader>& readers() {
  static const std::vector<Reader> list = {
      {"tavek.conf", "config/tavek/tavek.conf", 2, "tavek.conf (", true, true},
      {"the key script", "my.keys", 2, "my.keys: ", true},
      {"the phrase file", "game/Text.VKD", 1, "\"Text.VKD\": "},
      {"the score file", "game/Scores.VKD", 1, "\"Scores.VKD\": "},
      {"a picture", "game/logo.vkd", 1, "\"logo.vkd\": "},
  };
  return list;
}

// A scratch folder for a run: a copy of the game folder and a key script
// that leaves at the main menu.
struct GameRun {
  GameRun() {
    fs::create_directories(scratch.path() / "game");
    for (const auto& entry : fs::directory_iterator(TAVEK_GAME_DIR)) {
      if (entry.is_regular_file() && entry.path().filename() != "tavek") {
        fs::copy_file(entry.path(), scratch.path() / "game" / entry.path().filename());
      }
    }
    scratch.write("my.keys", "key Esc\n");
  }

  fs::path path(const char* name) const { return scratch.path() / name; }

  // Plays the run as `limits` say, with a home of its own, so that no one's
  // own settings take part: headless, or asking for a window through a video
  // driver that no SDL has, so that the window never opens and the run ends
  // (with status 2) once it has read its settings.
  ChildEnd play(ProcessLimits limits, bool window = false) const {
    limits.seconds = kTimeBound_s;
    limits.environment = {"XDG_CONFIG_HOME=" + path("config").string(),
                          "HOME=" + scratch.path().string(), "SDL_VIDEODRIVER=tavek-none"};
    return testing::run_game_process({window ? "--window" : "--headless", "--game-dir",
                                      path("game").string(), "--keys", path("my.keys").string()},
                                     limits);
  }

  TempFolder scratch;
};

TEST(OutsideFiles, EachReaderNamesWhatIsWrongWithASpecialFileAndEndsInTime) {
  for (const Reader& reader : readers()) {
    for (const SpecialCase& c : special_cases()) {
      SCOPED_TRACE(std::string(reader.name) + " as " + c.what);
      const GameRun run;
      make_special(c.kind, run.path(reader.file));
      ProcessLimits limits;
      // Root may read any file: the game then runs as a user who may not.
      limits.unprivileged = true;
      const ChildEnd end = run.play(limits, reader.asks_for_window);
      EXPECT_EQ(end.status, reader.status) << end.errors;
      EXPECT_NE(end.errors.find(reader.message + c.reason), std::string::npos) << end.errors;
      if (reader.status == 1) {
        EXPECT_NE(end.errors.find("Bad file mode in"), std::string::npos) << end.errors;
      }
      EXPECT_LT(end.peak_memory_kb, kMemoryBoundKb);
    }
  }
}

// Outside files that are regular but far longer than any the player writes:
// refused whole, without reading them into memory.
TEST(OutsideFiles, ASettingsFileOrKeyScriptOfGigabytesIsRefusedUnread) {
  for (const Reader& reader : readers()) {
    if (!reader.reads_whole_file) continue;
    SCOPED_TRACE(reader.name);
    const GameRun run;
    const fs::path file = run.path(reader.file);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "key Esc\n";
    fs::resize_file(file, 2ull * 1024 * 1024 * 1024);  // sparse: costs the disk nothing
    const ChildEnd end = run.play({}, reader.asks_for_window);
    EXPECT_EQ(end.status, reader.status) << end.errors;
    EXPECT_NE(end.errors.find(reader.message + "it is longer than"), std::string::npos)
        << end.errors;
    EXPECT_LT(end.peak_memory_kb, kMemoryBoundKb);
  }
}

// The marker that the player's folder keeps of its copies, and the first fill
// of that folder, in a child bounded in time.
TEST(OutsideFiles, TheCopiesMarkerIsReadOnlyAsARegularFile) {
  for (const SpecialCase& c : special_cases()) {
    if (c.kind == Special::Unreadable && ::geteuid() == 0) continue;  // root reads it
    SCOPED_TRACE(c.what);
    TempFolder installed, home;
    installed.write("Text.VKD", "phrases");
    const fs::path user = home.path() / "tavek";
    make_special(c.kind, user / ".tavek-copies");
    const ChildEnd end = testing::run_in_child([&] {
      ::alarm(kTimeBound_s);
      std::string error;
      if (fill_user_folder(installed.path(), user, error)) return 0;
      std::fprintf(stderr, "%s", error.c_str());
      return 1;
    });
    EXPECT_EQ(end.status, 1) << end.errors;
    EXPECT_NE(end.errors.find(".tavek-copies: " + c.reason), std::string::npos) << end.errors;
    EXPECT_LT(end.peak_memory_kb, kMemoryBoundKb);
  }
}

// A write that fails part-way names the system's reason, not a made-up one:
// a file-size limit stands in for a full disk.
TEST(OutsideFiles, AFailedFirstFillNamesTheRealErrorAndLeavesNoHalfFile) {
  TempFolder installed, home;
  installed.write("Text.VKD", std::string(100000, 'x'));
  const fs::path user = home.path() / "tavek";
  const ChildEnd end = testing::run_in_child([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 126;
    std::string error;
    if (fill_user_folder(installed.path(), user, error)) return 0;
    std::fprintf(stderr, "%s", error.c_str());
    return 1;
  });
  EXPECT_EQ(end.status, 1) << end.errors;
  EXPECT_NE(end.errors.find(std::string("Text.VKD: writing: ") + std::strerror(EFBIG)),
            std::string::npos)
      << end.errors;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(user)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_TRUE(left.empty()) << left.front();
}

// Links planted under the names a fill might write through: the player's
// folder is written only by new files of its own.
TEST(OutsideFiles, TheFirstFillNeverWritesThroughAPlantedLink) {
  TempFolder installed, home, elsewhere;
  installed.write("Text.VKD", "phrases");
  elsewhere.write("victim.txt", "private notes");
  const fs::path user = home.path() / "tavek";
  fs::create_directories(user);
  for (const char* name : {"Text.VKD.new", ".tavek-copies.new", ".Text.VKD.new"}) {
    fs::create_symlink(elsewhere.path() / "victim.txt", user / name);
  }
  std::string error;
  ASSERT_TRUE(fill_user_folder(installed.path(), user, error)) << error;
  std::ifstream victim(elsewhere.path() / "victim.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "private notes");
  std::ifstream copy(user / "Text.VKD");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "phrases");
}

}  // namespace
}  // namespace tavek
