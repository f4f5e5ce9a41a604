#include "story/story_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/errors.hpp"
#include "story/campaign_level.hpp"
#include "story/campaign_stage.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

using testing::CampaignKeys;
using testing::CampaignStage;
using testing::row_text;

const std::string kPrompt = "Press any key";

// A phrase list of numbered lines, "Line 1" to "Line 401", with "End of Data"
// on the lines given.
std::vector<std::string> numbered_lines(const std::vector<int>& markers) {
  std::vector<std::string> lines;
  for (int k = 1; k <= kPhraseLines; ++k) lines.push_back("Line " + std::to_string(k));
  for (int m : markers) lines.at(m - 1) = "End of Data";
  return lines;
}

std::string line(int k) { return "Line " + std::to_string(k); }

// What a screen shows on `rows`: each row's text, "" for a blank row.
using Rows = std::vector<std::pair<int, std::string>>;

void expect_rows(const Framebuffer& fb, const Rows& rows) {
  for (const auto& [row, text] : rows) EXPECT_EQ(row_text(fb, row), text) << "row " << row;
}

// A script that keeps the screen at each of `waits` waits for a key and
// then presses one.
std::string shots_and_keys(int waits) {
  CampaignKeys keys;
  for (int w = 1; w <= waits; ++w) keys.shot("w" + std::to_string(w) + ".vkd").press("1");
  return keys.script();
}

struct ReaderCase {
  const char* what;
  int first_line;
  std::vector<int> markers;
  std::vector<Rows> waits;  // the rows to check at each wait for a key, in order
  int stops_on;             // StoryLine afterwards
};

// Runs a reader from `first_line` with a key for every expected wait and one
// more: the reader must read exactly the expected keys and leave the last.
void check_reader(void (*reader)(Game&), const ReaderCase& c) {
  SCOPED_TRACE(c.what);
  const int waits = static_cast<int>(c.waits.size());
  CampaignStage stage(story_difficulty::kEasy, shots_and_keys(waits + 1),
                      numbered_lines(c.markers));
  stage.game.Campaign.StoryLine = c.first_line;
  stage.game.Campaign.TextColour = 50;
  reader(stage.game);
  for (int w = 1; w <= waits; ++w) {
    SCOPED_TRACE("wait " + std::to_string(w));
    ASSERT_TRUE(stage.has_shot("w" + std::to_string(w) + ".vkd"));
    const Framebuffer fb = stage.shot("w" + std::to_string(w) + ".vkd");
    const Rows& rows = c.waits[w - 1];
    expect_rows(fb, rows);
    // A marker ends a block and is never shown, unless a block starts on it.
    for (int row = 1; row <= 25; ++row) {
      const bool expected =
          std::find(rows.begin(), rows.end(), std::pair<int, std::string>(row, "End of Data")) !=
          rows.end();
      if (!expected) {
        EXPECT_NE(row_text(fb, row), "End of Data") << "row " << row;
      }
    }
  }
  EXPECT_FALSE(stage.has_shot("w" + std::to_string(waits + 1) + ".vkd")) << "a wait too many";
  EXPECT_EQ(stage.game.Campaign.StoryLine, c.stops_on);
}

TEST(StoryPages, SixLinesAPageAndAPromptAfterTheLastLine) {
  const ReaderCase cases[] = {
      {"a block inside one page",
       10,
       {13},
       {{{14, line(10)}, {15, line(11)}, {16, line(12)}, {17, kPrompt}, {18, ""}}},
       13},
      {"a block of six lines needs two keys at its end",
       10,
       {16},
       {{{14, line(10)}, {19, line(15)}, {20, kPrompt}}, {{14, kPrompt}, {15, ""}, {20, ""}}},
       16},
      {"a block of eight lines goes on on a cleared page",
       10,
       {18},
       {{{19, line(15)}, {20, kPrompt}}, {{14, line(16)}, {15, line(17)}, {16, kPrompt}}},
       18},
      {"the first line is shown whatever it holds",
       10,
       {10, 12},
       {{{14, "End of Data"}, {15, line(11)}, {16, kPrompt}}},
       12},
  };
  for (const ReaderCase& c : cases) check_reader(show_story_pages, c);
}

TEST(LevelText, TwoLinesAtATimeAndAWaitAtTheEnd) {
  const ReaderCase cases[] = {
      {"one line", 20, {21}, {{{22, line(20)}, {23, ""}}}, 21},
      {"three lines", 20, {23}, {{{22, line(20)}, {23, line(21)}}, {{22, line(22)}, {23, ""}}}, 23},
      {"an even number of lines needs two keys at its end",
       20,
       {24},
       {{{22, line(20)}, {23, line(21)}}, {{22, line(22)}, {23, line(23)}}, {{22, ""}, {23, ""}}},
       24},
  };
  for (const ReaderCase& c : cases) check_reader(show_level_text, c);
}

TEST(StoryText, TheColoursOfTheTextAndOfThePrompt) {
  CampaignStage stage(story_difficulty::kEasy, shots_and_keys(2), numbered_lines({12, 14}));
  stage.game.Campaign.StoryLine = 11;
  stage.game.Campaign.TextColour = 75;
  show_story_pages(stage.game);
  const Framebuffer page = stage.shot("w1.vkd");
  EXPECT_EQ(testing::cell_colour(page, 14, 1), 75);
  EXPECT_EQ(testing::cell_colour(page, 15, 1), 15);

  stage.game.Campaign.StoryLine = 13;
  stage.game.Campaign.TextColour = 110;
  show_level_text(stage.game);
  EXPECT_EQ(testing::cell_colour(stage.shot("w2.vkd"), 22, 1), 110);
}

TEST(StoryPages, Line89StartsAPageUnderPictureFiveWithoutAStop) {
  // Five lines fill rows 14 to 18; line 89 then ends the page.
  const ReaderCase c = {"line 89",
                        84,
                        {93},
                        {{{14, line(84)}, {18, line(88)}, {19, kPrompt}},
                         {{14, line(89)}, {17, line(92)}, {18, kPrompt}}},
                        93};
  check_reader(show_story_pages, c);

  CampaignStage stage(story_difficulty::kEasy, shots_and_keys(2), numbered_lines({93}));
  stage.game.Campaign.StoryLine = 84;
  show_story_pages(stage.game);
  // The night picture stands above the text, on a cleared screen.
  testing::HeadlessDevice other;
  Game drawn(other.device);
  draw_story_picture(drawn, 5);
  const Framebuffer night = stage.shot("w2.vkd");
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(night.at(x, y), other.device.screen().at(x, y)) << x << "," << y;
    }
  }
}

TEST(StoryPages, Line55EndsThePagesAndStartsLevelFourWithIt) {
  // Lines 50 to 54 are pages; 55 and 56 are the level text of level 4.
  CampaignKeys keys;
  keys.shot("page.vkd").press("1").shot("text.vkd").press("1").shot("end.vkd").press("1");
  keys.shot("round.vkd");
  CampaignStage stage(story_difficulty::kEasy, keys.script(), numbered_lines({57}));
  stage.game.Campaign.StoryLine = 50;
  stage.game.Campaign.TextColour = 25;
  EXPECT_THROW(show_story_pages(stage.game), ProgramEnd) << "the round waits for a letter";

  expect_rows(stage.shot("page.vkd"), {{14, line(50)}, {18, line(54)}, {19, kPrompt}, {20, ""}});
  // Over the level picture, whose ground shows to the right of the text.
  const Framebuffer text = stage.shot("text.vkd");
  EXPECT_EQ(testing::cell_text(text, 22, 1, 7), line(55));
  EXPECT_EQ(testing::cell_text(text, 23, 1, 7), line(56));
  EXPECT_EQ(testing::cell_colour(text, 22, 1), 25);
  // Over the level picture: a pixel of its sky, which no text covers.
  EXPECT_EQ(text.at(5, 5), stage.shot("level4.lev").at(5, 5));
  EXPECT_EQ(testing::cell_text(stage.shot("end.vkd"), 22, 1, 40), std::string(40, ' '));
  EXPECT_EQ(testing::cell_text(stage.shot("end.vkd"), 23, 1, 40), std::string(40, ' '));
  EXPECT_EQ(testing::cell_text(stage.shot("round.vkd"), 2, 1, 16), "Pressed Letters:");
  EXPECT_EQ(stage.game.Campaign.CurrentLevel, 4);
}

// A caption waits for a key pressed while it stands: keys typed before it
// came (during the level's opening scenes, or at once with the key that ended
// the caption before) never skip it unread. Keys the game looks for one at
// a time, as a key script gives them, each end one caption.
TEST(LevelText, KeysTypedBeforeACaptionNeverSkipIt) {
  const Rows first_pair = {{22, line(20)}, {23, line(21)}};
  const Rows second = {{22, line(22)}, {23, ""}};
  const struct {
    const char* what;
    bool opening;  // the level's opening scenes come first, with keys typed in them
    std::string script;
    Rows shot;  // the caption that stands at the script's shot
  } cases[] = {
      {"keys typed during the opening scenes", true, "shot w.vkd\nkey 1\nkey 1\n", first_pair},
      {"keys typed at once", false, "text 111\nshot w.vkd\nkey 1\n", second},
      {"one key at a time", false, "key 1\nshot w.vkd\nkey 1\n", second},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CampaignStage stage(story_difficulty::kEasy, c.script + "key 9\n", numbered_lines({23}));
    stage.game.Campaign.StoryLine = 20;
    stage.game.Campaign.TextColour = 50;
    if (c.opening) {
      stage.d.platform.type_at(0.5, {'1', '1', '1'});
      open_level(stage.game);
    }
    show_level_text(stage.game);
    ASSERT_TRUE(stage.has_shot("w.vkd"));
    expect_rows(stage.shot("w.vkd"), c.shot);
    EXPECT_FALSE(stage.d.platform.script_used_up()) << "a caption took a key of the next wait";
  }
}

// The phrase list ends at line 401. A block without its marker stops there
// as if it had met one, and a reader that starts beyond the end has nothing
// to show.
TEST(StoryText, NoReaderGoesPastTheLastLine) {
  check_reader(show_story_pages,
               {"pages", 398, {}, {{{14, line(398)}, {17, line(401)}, {18, kPrompt}}}, 402});
  check_reader(show_level_text, {"level text",
                                 399,
                                 {},
                                 {{{22, line(399)}, {23, line(400)}}, {{22, line(401)}, {23, ""}}},
                                 402});
  check_reader(show_story_pages, {"pages beyond the end", 402, {}, {}, 402});
  check_reader(show_level_text, {"level text beyond the end", 404, {}, {}, 404});
}

}  // namespace
}  // namespace tavek
