// The list of the game's pictures decides what the build draws and installs
// and what the data checker asks of a folder. A name on it that the game
// never loads would be packaged, and the checker would call a folder without
// it broken while the game plays that folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "game/picture_files.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The quoted words in the code (not the comments) of one source file.
void add_literals(const fs::path& file, std::set<std::string>& literals) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted && c == '\\') {
        if (++i < line.size()) word += line[i];  // an escaped quote ends no word
      } else if (c == '"') {
        if (quoted) literals.insert(lower(word));
        word.clear();
        quoted = !quoted;
      } else if (quoted) {
        word += c;
      } else if (c == '\'') {
        // A character such as '"' or '\'', whose quote opens no word.
        const std::size_t from = i + (i + 1 < line.size() && line[i + 1] == '\\' ? 3 : 2);
        i = std::min(line.find('\'', from), line.size());
      } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
        break;  // a comment that quotes a name is no load of it
      }
    }
  }
}

// Every quoted word of the game's own code: what the checker, the list
// itself and main() hold does not count as a load.
std::set<std::string> literals_of_the_game() {
  const fs::path src = fs::path(TAVEK_SOURCE_DIR) / "src";
  std::set<std::string> literals;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".hpp") continue;
    const std::string path = fs::relative(entry.path(), src).generic_string();
    if (path.rfind("check/", 0) == 0 || path.rfind("app/", 0) == 0 ||
        path == "game/picture_files.hpp") {
      continue;
    }
    add_literals(entry.path(), literals);
  }
  return literals;
}

TEST(PictureList, TheGameLoadsEveryPictureOnIt) {
  const std::set<std::string> literals = literals_of_the_game();
  ASSERT_FALSE(literals.empty()) << "no sources under " << TAVEK_SOURCE_DIR;
  // The level pictures are loaded by the names start-up builds from their
  // numbers, "level1.lev" to "level9.lev".
  static const std::regex level_picture("level[1-9]\\.lev");
  for (const char* name : kGamePictures) {
    const std::string lowered = lower(name);
    const bool built_name = std::regex_match(lowered, level_picture);
    EXPECT_TRUE(built_name || literals.count(lowered))
        << name << " is in kGamePictures (src/game/picture_files.hpp) but no code of the game "
        << "loads it: call device.load_picture(\"" << name << "\") where the game shows it, "
        << "or take it off the list";
  }
}

// The finding above is only as good as its reading of the sources: a quoted
// name in code is found, one in a comment is not.
TEST(PictureList, TheSourceReadingSkipsComments) {
  const fs::path file = fs::temp_directory_path() / "tavek_picture_list_test.cpp";
  {
    std::ofstream out(file);
    out << "// shows \"Moon.vkd\" one day\n"
        << "d.load_picture(\"Sun.VKD\");  // then \"Comet.vkd\"\n"
        << "const char* url = \"a//b\";\n"
        << "if (c == '\"' || c == '\\'') name = \"A\\\"B.vkd\";\n";
  }
  std::set<std::string> literals;
  add_literals(file, literals);
  fs::remove(file);
  EXPECT_EQ(literals, (std::set<std::string>{"sun.vkd", "a//b", "a\"b.vkd"}));
  EXPECT_TRUE(literals_of_the_game().count("gameover.vkd"));
}

}  // namespace
}  // namespace tavek
