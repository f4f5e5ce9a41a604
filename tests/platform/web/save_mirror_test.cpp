#include "platform/web/save_mirror.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace tavek {
namespace {

namespace fs = std::filesystem;

class SaveMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_root = fs::temp_directory_path() / ("tavek-save-mirror-" + name);
    fs::remove_all(m_root);
    fs::create_directories(game());
    fs::create_directories(save());
  }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path game() const { return m_root / "game"; }
  fs::path save() const { return m_root / "save"; }

  static void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // As the game saves its score file: a new file beside it, renamed over.
  void save_as_the_game_does(const std::string& text) const {
    write(game() / "Scores.VKD.new", text);
    ASSERT_EQ(std::rename((game() / "Scores.VKD.new").c_str(), (game() / "Scores.VKD").c_str()), 0);
  }

 private:
  fs::path m_root;
};

TEST_F(SaveMirrorTest, KeptFilesReplaceThePackagedOnesAndOnlyTheGamesWritesAreKept) {
  write(game() / "Scores.VKD", "packaged table");
  write(game() / "Text.VKD", "phrases");
  write(save() / "Scores.VKD", "kept table");
  write(save() / "Scores.VKD.part", "half a copy from a page closed while copying");

  SaveMirror mirror(game(), save());
  mirror.restore();
  EXPECT_EQ(read(game() / "Scores.VKD"), "kept table");
  EXPECT_FALSE(fs::exists(game() / "Scores.VKD.part"));
  EXPECT_FALSE(mirror.look()) << "nothing the game wrote";
  EXPECT_FALSE(fs::exists(save() / "Text.VKD"));
}

TEST_F(SaveMirrorTest, EverySaveOfTheGameIsCopiedAtTheNextLookAndOnlyOnce) {
  write(game() / "Scores.VKD", "packaged table");
  SaveMirror mirror(game(), save());
  mirror.restore();

  // Saves in quick succession, each seen by the look after it, however
  // fine or coarse the folder's time stamps.
  for (const std::string table : {"first record", "second record", "third record"}) {
    save_as_the_game_does(table);
    EXPECT_TRUE(mirror.look()) << table;
    EXPECT_EQ(read(save() / "Scores.VKD"), table);
  }
  // A look in the same moment as a save may look again, but copies nothing
  // new once the copy is made.
  while (mirror.look()) {
  }
  EXPECT_FALSE(mirror.look());
  EXPECT_FALSE(fs::exists(save() / "Scores.VKD.new"));
  EXPECT_FALSE(fs::exists(save() / "Scores.VKD.part"));
}

TEST_F(SaveMirrorTest, ACopyThatFailsIsTriedAgain) {
  SaveMirror mirror(game(), save());
  mirror.restore();
  fs::remove_all(save());
  save_as_the_game_does("record");
  EXPECT_FALSE(mirror.look()) << "the save folder is gone";
  fs::create_directories(save());
  EXPECT_TRUE(mirror.look());
  EXPECT_EQ(read(save() / "Scores.VKD"), "record");
}

}  // namespace
}  // namespace tavek
