// Folders and files named in letters beyond ASCII, and on Windows a score
// file that another program holds open: the game's files go where their
// names say, and a save waits for the other program, for a while.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/run.hpp"
#include "formats/regular_file.hpp"
#include "services/errors.hpp"
#include "services/game_folder.hpp"
#include "support/headless_device.hpp"
#include "system/text.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

void copy_game_files(const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(TAVEK_GAME_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.find("tavek") == std::string::npos &&
        entry.path().extension() != ".dll") {
      fs::copy_file(entry.path(), to / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    }
  }
}

// A game folder, a key script and its shot, the screen at the end and the
// sound log, all named in UTF-8 as a player types them: each file is where
// the name says, under the name's own letters.
TEST(FileNames, FoldersAndFilesNamedBeyondAsciiAreWrittenWhereTheNamesSay) {
  TempFolder root;
  const std::string folder = os::utf8_of(root.path()) + "/Jösé-中文";
  const fs::path game = os::path_from_utf8(folder);
  fs::create_directory(game);
  fs::create_directory(os::path_from_utf8(folder + "/Bilder-ñ"));
  copy_game_files(game);
  {
    std::ofstream script(os::path_from_utf8(folder + "/spiel-ü.keys"), std::ios::binary);
    script << "seed 7\nwait 1\nshot " << folder << "/Bilder-ñ/título.png\nkey Esc\n";
  }
  AppOptions options;
  options.headless = true;
  options.game_dir = folder;
  options.keys_file = folder + "/spiel-ü.keys";
  options.shot_on_exit = folder + "/Bilder-ñ/ende-中.vkd";
  options.sound_log = folder + "/töne.txt";
  std::ostringstream out, err;
  ASSERT_EQ(run_tavek(options, out, err), 0) << err.str();
  for (const char* name : {"/Bilder-ñ/título.png", "/Bilder-ñ/ende-中.vkd", "/töne.txt"}) {
    EXPECT_TRUE(fs::is_regular_file(os::path_from_utf8(folder + name))) << name;
  }
  EXPECT_EQ(fs::file_size(os::path_from_utf8(folder + "/Bilder-ñ/ende-中.vkd")), 64007u);
  // Each name as given, and no other file: no name decoded byte by byte.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root.path())) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(os::utf8_of(os::path_from_utf8(folder)), folder);
}

#ifdef _WIN32
// Holds `path` open as an editor or a virus scanner may, sharing it with no
// one, until `release` is set, or for `seconds` of the real clock.
class HeldOpen {
 public:
  explicit HeldOpen(const fs::path& path)
      : m_handle(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldOpen() { release(); }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool held() const { return m_handle != INVALID_HANDLE_VALUE; }
  void release() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE m_handle;
};

std::string text_of(const fs::path& path) {
  const auto bytes = read_file_bytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

// The other program lets go within the wait: the save waits for it and
// succeeds. It keeps the file for longer: the save ends with a message that
// says so, and the old file is as it was.
TEST(FileNames, AScoreFileHeldOpenByAnotherProgramIsReplacedOnceItLetsGo) {
  testing::HeadlessDevice d;
  copy_game_files(d.folder.path());
  const fs::path scores = d.folder.path() / "Scores.VKD";
  const std::string old_file = text_of(scores);
  ScoreEntries table{};
  for (int k = 1; k <= kScoreEntries; ++k) {
    table[k] = {static_cast<decltype(ScoreEntry::time)>(k), "NEW"};
  }

  {
    HeldOpen other(scores);
    ASSERT_TRUE(other.held());
    std::thread letting_go([&] {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      other.release();
    });
    ScoreSaving saving;
    saving.sharing_wait = std::chrono::seconds(10);
    EXPECT_NO_THROW(save_score_record(d.device.folder(), table, {1, "ME"}, saving));
    letting_go.join();
    EXPECT_NE(text_of(scores), old_file) << "replaced once the other program let go";
  }

  const std::string saved = text_of(scores);
  HeldOpen other(scores);
  ASSERT_TRUE(other.held());
  ScoreSaving saving;
  saving.sharing_wait = std::chrono::milliseconds(300);
  try {
    save_score_record(d.device.folder(), table, {2, "YOU"}, saving);
    ADD_FAILURE() << "saved while another program held the file";
  } catch (const FatalError& error) {
    EXPECT_NE(error.where().find("another program kept the file open for more than 0.3 seconds"),
              std::string::npos)
        << error.where();
  }
  other.release();
  EXPECT_EQ(text_of(scores), saved) << "the old file is intact";
  int left = 0;
  for (const auto& entry : fs::directory_iterator(d.folder.path())) {
    left += entry.path().filename().string().starts_with(kScoreFreshPrefix);
  }
  EXPECT_EQ(left, 0) << "no new file left behind";
}
#endif

}  // namespace
}  // namespace tavek
