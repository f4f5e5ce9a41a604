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
#include <vector>

#include "app/run.hpp"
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
  explicit HeldOpen(const fs::path& path, DWORD sharing = 0)
      : m_handle(CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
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

  // Held past the wait: the record is kept beside the file, the old file
  // as it was, and the game goes on; the next save puts it in the table.
  const std::string saved = text_of(scores);
  {
    HeldOpen other(scores);
    ASSERT_TRUE(other.held());
    ScoreSaving saving;
    saving.sharing_wait = std::chrono::milliseconds(300);
    ScoreSave save;
    EXPECT_NO_THROW(save = save_score_record(d.device.folder(), table, {2, "YOU"}, saving));
    EXPECT_EQ(save.kept_aside, KeptAside::HeldOpen);
    EXPECT_TRUE(save.record_kept);
    EXPECT_TRUE(fs::is_regular_file(save.kept_file));
    other.release();
  }
  EXPECT_EQ(text_of(scores), saved) << "the old file is intact";
  int left = 0;
  for (const auto& entry : fs::directory_iterator(d.folder.path())) {
    left += entry.path().filename().string().starts_with(kScoreFreshPrefix);
  }
  EXPECT_EQ(left, 0) << "no new file left behind";
  const ScoreSave next = save_score_record(d.device.folder(), table, {3, "HIM"}, ScoreSaving{});
  EXPECT_EQ(next.kept_aside, KeptAside::No);
  const std::string merged = text_of(scores);
  EXPECT_NE(merged.find("YOU"), std::string::npos) << merged;
  EXPECT_NE(merged.find("HIM"), std::string::npos) << merged;
  for (const auto& entry : fs::directory_iterator(d.folder.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(kScoreKeptPrefix))
        << "the kept record stays after it was saved";
  }
}

// A whole game sets a record while another program holds Scores.VKD open
// for 8 seconds, as an editor does (sharing reading) and as a virus scanner
// does (sharing everything): the save waits for it, the record is in the
// file, and the game ends well. Before, the save gave up after 5 seconds
// and the game ended with status 1, the record lost.
TEST(FileNames, AScoreFileHeldEightSecondsByAnotherProgramKeepsTheRecord) {
  const struct {
    const char* as;
    DWORD sharing;
  } holders[] = {
      {"an editor", FILE_SHARE_READ},
      {"a virus scanner", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
  };
  for (const auto& holder : holders) {
    SCOPED_TRACE(holder.as);
    TempFolder game;
    copy_game_files(game.path());
    // One-letter phrases for time training, so that "A" wins the round at once.
    std::vector<std::string> lines = split_lines(text_of(game.path() / "Text.VKD"));
    for (int k = 300; k <= 399; ++k) lines[k - 1] = "A";
    std::string phrases;
    for (const std::string& line : lines) phrases += line + "\r\n";
    game.write("Text.VKD", phrases);
    game.write("record.keys",
               "seed 1\nclock 12:00:00\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Enter\n"
               "key Enter\nkey A\nkey Enter\ntext ZED\nkey Enter\n");
    const fs::path scores = game.path() / "Scores.VKD";
    HeldOpen other(scores, holder.sharing);
    ASSERT_TRUE(other.held());
    std::thread letting_go([&] {
      std::this_thread::sleep_for(std::chrono::seconds(8));
      other.release();
    });
    AppOptions options;
    options.headless = true;
    options.game_dir = os::utf8_of(game.path());
    options.keys_file = os::utf8_of(game.path() / "record.keys");
    std::ostringstream out, err;
    const int status = run_tavek(options, out, err);
    letting_go.join();
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(split_lines(text_of(scores)).at(15), "ZED") << text_of(scores);
  }
}

// A Scores.VKD marked read-only (attrib +r) is not replaced, and the record
// is kept beside it, the save telling why; once the mark is gone, the next
// start puts it in the table.
TEST(FileNames, AReadOnlyScoreFileKeepsTheRecordBesideIt) {
  testing::HeadlessDevice d;
  copy_game_files(d.folder.path());
  const fs::path scores = d.folder.path() / "Scores.VKD";
  const std::string old_file = text_of(scores);
  ASSERT_TRUE(SetFileAttributesW(scores.c_str(), FILE_ATTRIBUTE_READONLY));
  const ScoreEntries table = read_score_file(d.device.folder());
  const ScoreSave save = save_score_record(d.device.folder(), table, {0, "RO"});
  EXPECT_EQ(save.kept_aside, KeptAside::ReadOnly);
  EXPECT_EQ(save.table[1].name, "RO");
  EXPECT_EQ(text_of(scores), old_file);
  EXPECT_EQ(text_of(save.kept_file), " 0 \r\nRO\r\n");
  ASSERT_TRUE(SetFileAttributesW(scores.c_str(), FILE_ATTRIBUTE_NORMAL));
  const ScoreEntries merged = with_kept_records(d.device.folder(), table);
  EXPECT_EQ(merged[1].name, "RO");
  EXPECT_EQ(read_score_file(d.device.folder())[1].name, "RO");
  EXPECT_FALSE(fs::exists(save.kept_file));
}
#endif

}  // namespace
}  // namespace tavek
