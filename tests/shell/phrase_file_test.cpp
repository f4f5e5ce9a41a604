#include "shell/phrase_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "game/phrase_lines.hpp"
#include "services/errors.hpp"
#include "support/headless_device.hpp"

namespace tavek {
namespace {

using testing::HeadlessDevice;

struct Loaded {
  HeadlessDevice d;
  Game game{d.device};
};

// The numbered lines "line 1" ... "line n", each ended as asked.
std::string numbered_lines(int count, const std::string& line_end) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + line_end;
  return text;
}

// Loads the file and returns the message it stopped with, if any.
std::optional<std::string> load(Loaded& l, const std::function<void(Game&)>& loader) {
  try {
    loader(l.game);
  } catch (const FatalError& error) {
    return error.message();
  }
  return std::nullopt;
}

TEST(LoadPhraseFile, ReadsExactlyTheFirst401LinesWhole) {
  const std::string kept = "  A phrase, with \"quotes\" and blanks  ";
  struct Case {
    const char* what;
    std::string contents;
    std::optional<std::string> message;
    std::string line_401;
  } cases[] = {
      {"401 lines", numbered_lines(401, "\r\n"), std::nullopt, "line 401"},
      {"the last line without its end", numbered_lines(400, "\r\n") + "line 401", std::nullopt,
       "line 401"},
      {"line feeds alone", numbered_lines(401, "\n"), std::nullopt, "line 401"},
      {"lines after 401", numbered_lines(401, "\r\n") + "line 402\r\n", std::nullopt, "line 401"},
      {"a line kept whole", numbered_lines(400, "\r\n") + kept + "\r\n", std::nullopt, kept},
      {"an empty last line", numbered_lines(400, "\r\n") + "\r\n", std::nullopt, ""},
      {"400 lines", numbered_lines(400, "\r\n"), fatal::kInputPastEnd, ""},
      {"an empty file", "", fatal::kInputPastEnd, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l;
    l.d.folder.write("text.vkd", c.contents);  // names are matched without regard to case
    EXPECT_EQ(load(l, load_phrase_file), c.message);
    if (c.message) continue;
    EXPECT_EQ(l.game.PhraseList[1], "line 1");
    EXPECT_EQ(l.game.PhraseList[200], "line 200");
    EXPECT_EQ(l.game.PhraseList[401], c.line_401);
  }
}

// The file runs on past line 401 to the largest phrase file read: the lines
// load, and what follows them is never the game's. A larger one is refused
// by its size (BadDataFiles). Here it is a sparse file, so it costs no disk.
TEST(LoadPhraseFile, ReadsNoFurtherThanLine401) {
  Loaded l;
  l.d.folder.write("Text.VKD", numbered_lines(401, "\r\n"));
  std::filesystem::resize_file(l.d.folder.path() / "Text.VKD", kMaxPhraseFileBytes);
  EXPECT_EQ(load(l, load_phrase_file), std::nullopt);
  EXPECT_EQ(l.game.PhraseList[401], "line 401");
}

TEST(LoadPhraseFile, AMissingFileStopsTheGame) {
  Loaded l;
  EXPECT_EQ(load(l, load_phrase_file), fatal::kFileNotFound);
}

}  // namespace
}  // namespace tavek
