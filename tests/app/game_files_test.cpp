#include "app/game_files.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "support/headless_device.hpp"
#include "system/places.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Windows lets only a privileged or developer-mode user make links, and
// MinGW's library makes none: the cases through links are left out there.
#ifdef _WIN32
constexpr bool kLinksCanBePlanted = false;
#else
constexpr bool kLinksCanBePlanted = true;
#endif

// A game folder with a few of its files, a folder beside it, and links from
// there into the game folder.
struct TwoFolders {
  TwoFolders() {
    for (const char* name : {"Text.VKD", "Scores.VKD", "Back.vkd", "level1.lev"}) {
      game.write(name, name);
    }
    if (kLinksCanBePlanted) {
      fs::create_directory_symlink(game.path(), other.path() / "into-game");
      fs::create_symlink(game.path() / "Back.vkd", other.path() / "link.png");
    }
    fs::create_hard_link(game.path() / "Scores.VKD", other.path() / "hard.vkd");
    other.write("mine.png", "a screen of my own");
  }
  TempFolder game;
  TempFolder other;
};

TEST(GameFiles, AWrittenFileNeverReplacesOneTheGameReads) {
  TwoFolders f;
  const fs::path g = f.game.path();
  const fs::path o = f.other.path();
  const struct {
    fs::path path;
    std::optional<std::string> game_file;
    bool through_link = false;
  } cases[] = {
      {g / "Scores.VKD", "Scores.VKD"},
      {g / "scores.vkd", "Scores.VKD"},
      {g / "BACK.VKD", "Back.vkd"},
      {g / "Text.VKD", "Text.VKD"},
      {g / "Scores.VKD.lock", "Scores.VKD.lock"},
      {g / "Scores.VKD.kept-Ab12Cd", "Scores.VKD.kept-Ab12Cd"},
      {g / "LEVEL9.LEV", "level9.lev"},  // read later, even if not there yet
      {g / ".." / g.filename() / "logo.vkd", "logo.vkd"},
      {o / "into-game" / "Stars.vkd", "Stars.VKD", true},
      {o / "link.png", "Back.vkd", true},
      {o / "hard.vkd", "Scores.VKD"},
      {o / "mine.png", std::nullopt},
      {o / "Scores.VKD", std::nullopt},
      {g / "shot.png", std::nullopt},
      {g / "Scores.VKD.png", std::nullopt},
      {os::program_path(), "tavek"},  // the program itself
  };
  for (const auto& c : cases) {
    if (c.through_link && !kLinksCanBePlanted) continue;
    EXPECT_EQ(game_file_at(c.path, g), c.game_file) << c.path;
  }
}

// A flag that writes numbered files from a pattern asks about all of them
// at once.
TEST(GameFiles, APatternThatMayNameAGameFileIsFound) {
  TwoFolders f;
  auto matching = [](const char* expression) {
    return [pattern = std::regex(expression, std::regex::icase)](std::string_view name) {
      return std::regex_match(std::string(name), pattern);
    };
  };
  const struct {
    fs::path folder;
    const char* pattern;
    std::optional<std::string> game_file;
    bool through_link = false;
  } cases[] = {
      {f.game.path(), "LEVEL[0-9]+\\.LEV", "level1.lev"},
      {f.game.path(), "frame-[0-9]{4}\\.png", std::nullopt},
      {f.other.path(), "LEVEL[0-9]+\\.LEV", std::nullopt},
      {f.other.path(), "link\\.png", "Back.vkd", true},
      {f.other.path() / "into-game", "scores\\.vkd", "Scores.VKD", true},
  };
  for (const auto& c : cases) {
    if (c.through_link && !kLinksCanBePlanted) continue;
    EXPECT_EQ(pattern_game_file(c.folder, matching(c.pattern), f.game.path()), c.game_file)
        << c.folder << " " << c.pattern;
  }
}

}  // namespace
}  // namespace tavek
