#include "app/game_folders.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/first_run_copies.hpp"
#include "formats/regular_file.hpp"
#include "services/game_folder.hpp"
#include "support/headless_device.hpp"
#include "support/windows_skips.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string contents(const fs::path& path) {
  const auto bytes = read_file_bytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

TEST(GameFolders, TheEnvironmentNamesThePlayersFoldersAndTheInstalledData) {
  TAVEK_SKIP_ON_WINDOWS_XDG();
  TempFolder prefix;
  fs::create_directories(prefix.path() / "games");
  fs::create_directories(prefix.path() / "share/games/tavek");
  prefix.write("share/games/tavek/text.vkd", "x");  // found whatever its letter case
  const fs::path program = prefix.path() / "games/tavek";

  const struct {
    const char* what;
    std::map<std::string, std::string> variables;
    std::optional<fs::path> user_dir;
    std::optional<fs::path> config_file;
  } cases[] = {
      {"the home alone",
       {{"HOME", "/home/ann"}},
       "/home/ann/.local/share/tavek",
       "/home/ann/.config/tavek/tavek.conf"},
      {"the XDG folders win",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/conf"}},
       "/data/tavek",
       "/conf/tavek/tavek.conf"},
      {"relative or empty XDG folders are ignored",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", ""}},
       "/home/ann/.local/share/tavek",
       "/home/ann/.config/tavek/tavek.conf"},
      {"no home", {}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    static const std::map<std::string, std::string>* variables = nullptr;
    variables = &c.variables;
    const AppPlaces places = places_from(
        [](const char* name) -> const char* {
          const auto it = variables->find(name);
          return it == variables->end() ? nullptr : it->second.c_str();
        },
        program, "/somewhere");
    EXPECT_EQ(places.current_dir, "/somewhere") << c.what;
    EXPECT_EQ(places.user_dir, c.user_dir) << c.what;
    EXPECT_EQ(places.config_file, c.config_file) << c.what;
    EXPECT_EQ(places.installed_dir, prefix.path() / "share/games/tavek") << c.what;
  }

  // A program with no data beside it was not installed.
  const AppPlaces loose = places_from([](const char*) -> const char* { return nullptr; },
                                      prefix.path() / "games/extra/tavek", "/");
  EXPECT_FALSE(loose.installed_dir);
}

// Windows keeps the player's folder and settings in %APPDATA%\tavek, the
// screenshots in Pictures\tavek, and the installed data in data\ beside
// the program.
TEST(GameFolders, WindowsKnownFoldersNameThePlayersFoldersAndTheInstalledData) {
  TempFolder installed;
  fs::create_directories(installed.path() / "data");
  installed.write("data/TEXT.VKD", "x");  // found whatever its letter case
  const fs::path program = installed.path() / "tavek.exe";
  // A portable folder: its tavek.conf beside the program.
  TempFolder portable;
  fs::create_directories(portable.path() / "data");
  portable.write("data/Text.VKD", "x");
  portable.write("tavek.conf", "");
  const fs::path app_data = "C:/Users/ann/AppData/Roaming", pictures = "C:/Users/ann/Pictures",
                 profile = "C:/Users/ann";

  const struct {
    const char* what;
    os::KnownFolders known;
    fs::path program;
    std::optional<fs::path> user_dir, config_file, screenshot_dir, home_dir, installed_dir;
  } cases[] = {
      {"every folder known",
       {app_data, pictures, profile},
       program,
       app_data / "tavek",
       app_data / "tavek" / "tavek.conf",
       pictures / "tavek",
       profile,
       installed.path() / "data"},
      {"no application data: no folder of the player's own",
       {std::nullopt, pictures, profile},
       program,
       std::nullopt,
       std::nullopt,
       pictures / "tavek",
       profile,
       installed.path() / "data"},
      {"no Pictures: screenshots go to the game folder",
       {app_data, std::nullopt, std::nullopt},
       program,
       app_data / "tavek",
       app_data / "tavek" / "tavek.conf",
       std::nullopt,
       std::nullopt,
       installed.path() / "data"},
      {"a program with no data beside it was not installed",
       {app_data, pictures, profile},
       installed.path() / "data" / "tavek.exe",
       app_data / "tavek",
       app_data / "tavek" / "tavek.conf",
       pictures / "tavek",
       profile,
       std::nullopt},
      {"a tavek.conf beside the program keeps everything beside it",
       {app_data, pictures, profile},
       portable.path() / "tavek.exe",
       portable.path(),
       portable.path() / "tavek.conf",
       portable.path() / "screenshots",
       profile,
       portable.path() / "data"},
      {"the program's place unknown",
       {},
       "",
       std::nullopt,
       std::nullopt,
       std::nullopt,
       std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    const AppPlaces places = windows_places(c.known, c.program, "D:/games");
    EXPECT_EQ(places.current_dir, "D:/games") << c.what;
    EXPECT_EQ(places.user_dir, c.user_dir) << c.what;
    EXPECT_EQ(places.config_file, c.config_file) << c.what;
    EXPECT_EQ(places.screenshot_dir, c.screenshot_dir) << c.what;
    EXPECT_EQ(places.home_dir, c.home_dir) << c.what;
    EXPECT_EQ(places.installed_dir, c.installed_dir) << c.what;
  }

  // Started from anywhere, the portable game plays in its own folder, filled
  // from data\ beside it on its first start.
  const AppPlaces places =
      windows_places({app_data, pictures, profile}, portable.path() / "tavek.exe", "D:/games");
  std::ostringstream err;
  EXPECT_EQ(choose_game_folder(std::nullopt, places, err), portable.path()) << err.str();
  EXPECT_TRUE(fs::exists(portable.path() / "Text.VKD"));

  // The messages that send a player to their own folder name Windows' own
  // setting for it, never a Linux one.
  struct Refusal {
    const char* what;
    os::KnownFolders known;
    std::optional<std::string> flag;
  };
  for (const Refusal& c :
       {Refusal{"no folder of one's own", {}, std::nullopt},
        Refusal{"the installed data named", {}, (installed.path() / "data").string()}}) {
    std::ostringstream refused;
    EXPECT_EQ(
        choose_game_folder(
            c.flag, windows_places(c.known, installed.path() / "tavek.exe", "D:/games"), refused),
        std::nullopt)
        << c.what;
    EXPECT_NE(refused.str().find("APPDATA"), std::string::npos) << c.what << ": " << refused.str();
    EXPECT_EQ(refused.str().find("HOME"), std::string::npos) << c.what << ": " << refused.str();
  }
}

TEST(GameFolders, TheFlagThenACurrentFolderWithThePhraseFileThenThePlayersOwn) {
  TempFolder installed, here, empty, home;
  installed.write("Text.VKD", "installed phrases");
  installed.write("Scores.VKD", "installed scores");
  here.write("TEXT.vkd", "my phrases");
  const fs::path user = home.path() / "tavek";

  const struct {
    const char* what;
    std::optional<std::string> flag;
    fs::path current;
    bool has_user;
    bool has_installed;
    std::optional<fs::path> chosen;
    const char* error;
  } cases[] = {
      {"the flag wins", "/given", here.path(), true, true, "/given", ""},
      {"the current folder with a phrase file", std::nullopt, here.path(), true, true, here.path(),
       ""},
      {"the player's folder", std::nullopt, empty.path(), true, true, user, ""},
      {"no home", std::nullopt, empty.path(), false, true, std::nullopt, "--game-dir"},
      {"nothing installed", std::nullopt, empty.path(), true, false, std::nullopt,
       "no installed data"},
      {"the flag names the installed data", installed.path().string(), here.path(), true, true,
       std::nullopt, "holds the game's installed data"},
      {"started in the installed data", std::nullopt, installed.path(), true, true, std::nullopt,
       "holds the game's installed data"},
  };
  for (const auto& c : cases) {
    fs::remove_all(user);
    AppPlaces places;
    places.current_dir = c.current;
    if (c.has_user) places.user_dir = user;
    if (c.has_installed) places.installed_dir = installed.path();
    std::ostringstream err;
    EXPECT_EQ(choose_game_folder(c.flag, places, err), c.chosen) << c.what;
    EXPECT_NE(err.str().find(c.error), std::string::npos) << c.what << ": " << err.str();
    if (c.chosen == user) {
      EXPECT_EQ(contents(user / "Text.VKD"), "installed phrases");
    }
  }

  // A player's folder that is the installed one (here through a link) is
  // refused before anything is copied or written into it.
  TAVEK_SKIP_ON_WINDOWS_LINKS();
  {
    fs::create_symlink(installed.path(), home.path() / "linked");
    AppPlaces met;
    met.current_dir = empty.path();
    met.user_dir = home.path() / "linked";
    met.installed_dir = installed.path();
    std::ostringstream err;
    EXPECT_EQ(choose_game_folder(std::nullopt, met, err), std::nullopt);
    EXPECT_NE(err.str().find("holds the game's installed data"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("XDG_DATA_HOME"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(installed.path() / ".tavek-copies"));
  }

  // The install marks its folder, so a program outside the install (a build
  // started with --game-dir, or in that folder) knows it too; the mark is
  // never copied into the player's folder, which would then be refused.
  {
    installed.write(kInstalledDataMarker, "installed");
    for (const bool flag : {true, false}) {
      AppPlaces outside;
      outside.current_dir = flag ? empty.path() : installed.path();
      outside.user_dir = user;
      std::ostringstream err;
      const std::optional<std::string> given =
          flag ? std::optional<std::string>(installed.path().string()) : std::nullopt;
      EXPECT_EQ(choose_game_folder(given, outside, err), std::nullopt) << flag;
      EXPECT_NE(err.str().find("holds the game's installed data"), std::string::npos) << err.str();
      EXPECT_NE(err.str().find(user.string()), std::string::npos) << err.str();
    }
  }

  // Once filled, the player's folder serves even with nothing installed.
  std::string error;
  ASSERT_TRUE(fill_user_folder(installed.path(), user, error)) << error;
  AppPlaces filled;
  filled.current_dir = empty.path();
  filled.user_dir = user;
  std::ostringstream err;
  EXPECT_EQ(choose_game_folder(std::nullopt, filled, err), user) << err.str();
  EXPECT_FALSE(fs::exists(user / kInstalledDataMarker));
}

// The player's folder after each start, as installed files change between
// them: a score file is never copied over, and a file the player changed
// stays theirs; the copies as they came follow every update.
TEST(GameFolders, FillingThePlayersFolderKeepsTheirScoresAndTheirOwnFiles) {
  TempFolder installed, home;
  const fs::path user = home.path() / "share/tavek";
  std::string error;

  installed.write("Text.VKD", "phrases 1");
  installed.write("Scores.VKD", "default table");
  installed.write("logo.vkd", "logo 1");
  ASSERT_TRUE(fill_user_folder(installed.path(), user, error)) << error;
  EXPECT_EQ(contents(user / "Text.VKD"), "phrases 1");
  EXPECT_EQ(contents(user / "Scores.VKD"), "default table");
  EXPECT_EQ(contents(user / "logo.vkd"), "logo 1");

  // The player sets a record and writes a phrase file of their own.
  home.write("share/tavek/Scores.VKD", "my best times");
  home.write("share/tavek/Text.VKD", "my phrases");
  // An update brings a new phrase file, logo and score file, and a new picture.
  installed.write("Text.VKD", "phrases 2");
  installed.write("logo.vkd", "logo 2");
  installed.write("Scores.VKD", "new default table");
  installed.write("Back.vkd", "back 2");
  ASSERT_TRUE(fill_user_folder(installed.path(), user, error)) << error;
  EXPECT_EQ(contents(user / "Scores.VKD"), "my best times");
  EXPECT_EQ(contents(user / "Text.VKD"), "my phrases");
  EXPECT_EQ(contents(user / "logo.vkd"), "logo 2");
  EXPECT_EQ(contents(user / "Back.vkd"), "back 2");

  // A file the player removed comes back; a score file spelt otherwise is
  // still theirs, and is not joined by a second one.
  fs::remove(user / "logo.vkd");
  // Through another name: wine renames no file to its own name in another case.
  fs::rename(user / "Scores.VKD", user / "moved");
  fs::rename(user / "moved", user / "scores.vkd");
  ASSERT_TRUE(fill_user_folder(installed.path(), user, error)) << error;
  EXPECT_EQ(contents(user / "logo.vkd"), "logo 2");
  EXPECT_EQ(contents(user / "scores.vkd"), "my best times");
  int score_files = 0;
  for (const auto& entry : fs::directory_iterator(user)) {
    if (entry.path().filename() == "Scores.VKD") ADD_FAILURE() << "a second score file";
    score_files += entry.path().filename() == "scores.vkd";
  }
  EXPECT_EQ(score_files, 1);
}

TEST(GameFolders, AFolderThatCannotBeMadeIsReported) {
  TempFolder installed, home;
  installed.write("Text.VKD", "phrases");
  home.write("file", "not a folder");
  std::string error;
  EXPECT_FALSE(fill_user_folder(installed.path(), home.path() / "file/tavek", error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavek

namespace tavek {
namespace {

// The pictures folder as the desktop's list names it; the last line that
// names it wins, and a value the list's own rules do not allow is passed over.
TEST(ScreenshotFolder, ThePicturesFolderOfTheDesktopsList) {
  const struct {
    const char* list;
    std::optional<std::filesystem::path> folder;
  } cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"\r\n", "/srv/photos"},
      {"  XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B"},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pictures_folder_in(c.list, "/home/ann"), c.folder) << c.list;
  }
}

TEST(ScreenshotFolder, TheSettingThenThePicturesFolderThenTheGameFolder) {
  TAVEK_SKIP_ON_WINDOWS_XDG();
  testing::TempFolder config;
  config.write("user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  static std::string config_home;
  config_home = config.path().string();
  const AppPlaces listed = places_from(
      [](const char* name) -> const char* {
        if (std::string_view(name) == "HOME") return "/home/ann";
        if (std::string_view(name) == "XDG_CONFIG_HOME") return config_home.c_str();
        return nullptr;
      },
      "", "/");
  const AppPlaces unlisted = places_from(
      [](const char* name) -> const char* {
        return std::string_view(name) == "HOME" ? "/home/ann" : nullptr;
      },
      "", "/");
  const AppPlaces homeless =
      places_from([](const char*) -> const char* { return nullptr; }, "", "/");

  const struct {
    const char* what;
    std::optional<std::string> setting;
    const AppPlaces& places;
    std::filesystem::path folder;
  } cases[] = {
      {"the desktop's pictures folder", std::nullopt, listed, "/home/ann/Bilder/tavek"},
      {"no list: ~/Pictures", std::nullopt, unlisted, "/home/ann/Pictures/tavek"},
      {"no home: the game folder", std::nullopt, homeless, "/games/mine"},
      {"a full path in the settings", "/srv/shots", listed, "/srv/shots"},
      {"~ in the settings", "~/shots/tavek", listed, "/home/ann/shots/tavek"},
      {"~ alone", "~", listed, "/home/ann"},
      {"~ without a home", "~/shots", homeless, "/games/mine"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screenshot_folder(c.setting, c.places, "/games/mine"), c.folder) << c.what;
  }
}

}  // namespace
}  // namespace tavek
