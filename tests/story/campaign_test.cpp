#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "services/errors.hpp"
#include "story/campaign_stage.hpp"
#include "story/level_scenes.hpp"
#include "story/story.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

using testing::CampaignKeys;
using testing::CampaignStage;
using testing::cell_colour;
using testing::cell_text;
using testing::HeadlessDevice;
using testing::row_text;

const std::string kPoolPhrase = "AB";

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The round's phrase row once the round is won, as far as `phrase` reaches:
// past it, a repeated round shows the level picture.
bool shows_phrase(const Framebuffer& fb, const std::string& phrase) {
  const std::string shown = cell_text(fb, 23, 1, static_cast<int>(phrase.size()));
  EXPECT_EQ(shown, phrase);
  return shown == phrase;
}

std::string result_box(const Framebuffer& fb) { return trimmed(cell_text(fb, 11, 16, 9)); }

// A story picture drawn on a cleared screen.
Pixels story_picture(int number) {
  HeadlessDevice other;
  Game drawn(other.device);
  draw_story_picture(drawn, number);
  return other.device.screen().pixels();
}

// The pixels of `fb` in the box that differ from `expected`.
int differing_pixels(const Framebuffer& fb, const Pixels& expected, int x1, int y1, int x2,
                     int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += fb.at(x, y) != expected[y * kScreenWidth + x];
  }
  return count;
}

// The upper half of the screen, where a story page shows its picture.
int differs_from_story_picture(const Framebuffer& fb, int number) {
  return differing_pixels(fb, story_picture(number), 0, 0, kScreenWidth - 1, 99);
}

// A small story in which every block has one line, but for the pages after
// level 3, which run on to line 55, and the pages after level 6, which run
// through line 89. Its Easy phrases are the words for one to nine.
const std::vector<std::string> kNumberWords = {"ONE", "TWO",   "THREE", "FOUR", "FIVE",
                                               "SIX", "SEVEN", "EIGHT", "NINE"};

std::vector<std::string> small_story() {
  std::vector<std::string> lines(kPhraseLines, "Filler");
  auto put = [&](int k, const std::string& text) { lines.at(k - 1) = text; };
  const std::vector<std::pair<int, std::string>> blocks = {
      {1, "Opening"},  {3, "Level 1"},  {5, "After 1"},  {7, "Level 2"},  {9, "After 2"},
      {11, "Level 3"}, {13, "After 3"}, {55, "Level 4"}, {57, "After 4"}, {59, "Level 5"},
      {61, "Level 6"}, {63, "After 6"}, {89, "Night"},   {91, "Level 7"}, {93, "After 7"},
      {95, "Level 8"}, {98, "Level 9"}, {100, "Closing"}};
  for (const auto& [k, text] : blocks) put(k, text);
  for (int k : {2, 4, 6, 8, 10, 12, 56, 58, 60, 62, 90, 92, 94, 97, 99, 101}) put(k, "End of Data");
  put(96, "Not shown: level 8 shows one line");
  for (int level = 1; level <= kLevels; ++level) put(160 + level, kNumberWords[level - 1]);
  for (int k = 170; k <= 300; ++k) put(k, kPoolPhrase);
  return lines;
}

// One stop of the campaign: a wait for a key, where a line stands on `row`
// in `colour`, and the waits that follow in the same block; a round won on
// `text`; or the pause after the hero's last words, which runs out.
struct Stop {
  enum Kind { kWait, kRound, kPause };
  Kind kind;
  int row = 0;
  std::string text;
  int colour = 0;
  int story_picture = 0;  // the picture above a story page
  int level_picture = 0;  // the level picture under a level text
  int waits = 1;
  enum Drawn { kBare, kEnvelope, kHero, kRocket };
  Drawn drawn = kBare;  // what stands on the level picture at its text
};

// A level picture as a level text shows it: bare, with the hero and the
// envelope in his hand after the opening scenes, with the hero standing, or
// with the rocket on its pad.
Pixels level_screen(int level, Stop::Drawn drawn) {
  HeadlessDevice other;
  testing::copy_story_pictures(other.folder);
  Game game(other.device);
  other.device.load_picture("level" + std::to_string(level) + ".lev");
  switch (drawn) {
    case Stop::kBare:
      break;
    case Stop::kEnvelope:
      play_level_scene(game, 1);
      play_level_scene(game, 2);
      break;
    case Stop::kHero:
      draw_story_picture(game, story_picture::kHeroStanding);
      break;
    case Stop::kRocket:
      draw_rocket(game);
      break;
  }
  return other.device.screen().pixels();
}

TEST(Campaign, EasyShowsEveryBlockInItsColourOverItsPicture) {
  const std::vector<Stop> stops = {
      {.kind = Stop::kWait, .row = 14, .text = "Opening", .colour = 1, .story_picture = 1},
      {.kind = Stop::kWait,
       .row = 22,
       .text = "Level 1",
       .colour = 2,
       .level_picture = 1,
       .drawn = Stop::kEnvelope},
      {.kind = Stop::kRound, .text = "ONE"},
      {.kind = Stop::kWait, .row = 14, .text = "After 1", .colour = 4, .story_picture = 1},
      {.kind = Stop::kWait,
       .row = 22,
       .text = "Level 2",
       .colour = 11,
       .level_picture = 2,
       .drawn = Stop::kEnvelope},
      {.kind = Stop::kRound, .text = "TWO"},
      {.kind = Stop::kWait, .row = 14, .text = "After 2", .colour = 12, .story_picture = 2},
      {.kind = Stop::kWait,
       .row = 22,
       .text = "Level 3",
       .colour = 13,
       .level_picture = 3,
       .drawn = Stop::kEnvelope},
      {.kind = Stop::kRound, .text = "THREE"},
      // Seven full pages, and a last prompt on the cleared page at line 55.
      {.kind = Stop::kWait,
       .row = 14,
       .text = "After 3",
       .colour = 25,
       .story_picture = 3,
       .waits = 8},
      // Level 4 and level 5 show their text before the scenes and the hero.
      {.kind = Stop::kWait, .row = 22, .text = "Level 4", .colour = 25, .level_picture = 4},
      {.kind = Stop::kRound, .text = "FOUR"},
      {.kind = Stop::kWait, .row = 14, .text = "After 4", .colour = 50, .story_picture = 1},
      {.kind = Stop::kWait, .row = 22, .text = "Level 5", .colour = 30, .level_picture = 5},
      {.kind = Stop::kRound, .text = "FIVE"},
      {.kind = Stop::kWait,
       .row = 22,
       .text = "Level 6",
       .colour = 75,
       .level_picture = 6,
       .drawn = Stop::kEnvelope},
      {.kind = Stop::kRound, .text = "SIX"},
      {.kind = Stop::kWait,
       .row = 14,
       .text = "After 6",
       .colour = 14,
       .story_picture = 1,
       .waits = 5},
      {.kind = Stop::kWait, .row = 14, .text = "Night", .colour = 14, .story_picture = 5},
      {.kind = Stop::kWait,
       .row = 22,
       .text = "Level 7",
       .colour = 25,
       .level_picture = 7,
       .drawn = Stop::kHero},
      {.kind = Stop::kRound, .text = "SEVEN"},
      {.kind = Stop::kWait, .row = 14, .text = "After 7", .colour = 45, .story_picture = 4},
      {.kind = Stop::kWait,
       .row = 22,
       .text = "Level 8",
       .colour = 110,
       .level_picture = 8,
       .drawn = Stop::kRocket},
      {.kind = Stop::kRound, .text = "EIGHT"},
      {.kind = Stop::kWait, .row = 22, .text = "Level 9", .colour = 130, .level_picture = 9},
      {.kind = Stop::kRound, .text = "NINE"},
      {.kind = Stop::kPause, .row = 22, .text = "TAVEK: I have saved the earth!", .colour = 14},
      {.kind = Stop::kWait, .row = 14, .text = "Closing", .colour = 130, .story_picture = 6},
  };
  CampaignKeys keys;
  for (std::size_t s = 0; s < stops.size(); ++s) {
    const std::string name = "stop" + std::to_string(s) + ".vkd";
    if (stops[s].kind == Stop::kRound) {
      keys.win(stops[s].text, name);
    } else if (stops[s].kind == Stop::kPause) {
      keys.shot(name).wait(5);
    } else {
      keys.shot(name).press("1", stops[s].waits);
    }
  }
  keys.press("1").shot("never.vkd");
  CampaignStage stage(story_difficulty::kEasy, keys.script(), small_story());
  EXPECT_NO_THROW(stage.run());

  for (std::size_t s = 0; s < stops.size(); ++s) {
    const Stop& stop = stops[s];
    SCOPED_TRACE(stop.text);
    const Framebuffer fb = stage.shot("stop" + std::to_string(s) + ".vkd");
    if (stop.kind == Stop::kRound) {
      shows_phrase(fb, stop.text);
      EXPECT_EQ(result_box(fb), "You Win");
      continue;
    }
    EXPECT_EQ(cell_text(fb, stop.row, 1, static_cast<int>(stop.text.size())), stop.text);
    EXPECT_EQ(cell_colour(fb, stop.row, 1), stop.colour);
    if (stop.story_picture != 0) {
      EXPECT_EQ(differs_from_story_picture(fb, stop.story_picture), 0);
      if (stop.waits == 1) {
        EXPECT_EQ(row_text(fb, stop.row + 1), "Press any key");
      }
    }
    if (stop.level_picture != 0) {
      // Above the caption rows.
      EXPECT_EQ(differing_pixels(fb, level_screen(stop.level_picture, stop.drawn), 0, 0,
                                 kScreenWidth - 1, 167),
                0);
    }
  }
  EXPECT_FALSE(stage.has_shot("never.vkd")) << "the campaign went on after its last page";
  EXPECT_FALSE(stage.game.Campaign.Ended);
  EXPECT_EQ(stage.game.Campaign.EasyPhraseNumber, 169);
  EXPECT_EQ(stage.game.Campaign.StoryLine, 101);
}

// The story pages that the campaign read last: the block before the marker
// on which it stopped.
std::pair<int, int> last_block(const Game& game) {
  const int marker = game.Campaign.StoryLine;
  int first = marker - 1;
  while (first > 1 && game.PhraseList[first - 1] != "End of Data") --first;
  return {first, marker - 1};
}

TEST(Campaign, EasyOnTheShippedFilePlaysPhrases161To169AndTheEnding) {
  const std::vector<std::string> lines = testing::shipped_phrase_lines();
  CampaignKeys keys;
  for (int level = 1; level <= kLevels; ++level) {
    keys.to_round().win(lines.at(159 + level), "won" + std::to_string(level) + ".vkd");
  }
  // A key pressed during the pause after the hero's words ends it and does
  // nothing more: the first of the last pages stands on its prompt.
  keys.shot("saved.vkd").wait(2).press("1").shot("closing.vkd").press("1");
  keys.shot("closing2.vkd").press("1", 10);
  CampaignStage stage(story_difficulty::kEasy, keys.script(), lines);
  EXPECT_NO_THROW(stage.run());

  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE(level);
    const Framebuffer won = stage.shot("won" + std::to_string(level) + ".vkd");
    shows_phrase(won, lines.at(159 + level));
    EXPECT_EQ(result_box(won), "You Win");
  }
  const Framebuffer saved = stage.shot("saved.vkd");
  EXPECT_EQ(cell_text(saved, 22, 1, 30), "TAVEK: I have saved the earth!");
  EXPECT_EQ(cell_colour(saved, 22, 1), 14);

  const auto [first, last] = last_block(stage.game);
  ASSERT_GT(last - first + 1, 6) << "the last pages need a second page for this test";
  const Framebuffer closing = stage.shot("closing.vkd");
  EXPECT_EQ(differs_from_story_picture(closing, 6), 0);
  EXPECT_EQ(row_text(closing, 14), trimmed(lines.at(first - 1))) << "the first page";
  EXPECT_EQ(row_text(closing, 20), "Press any key");
  EXPECT_EQ(cell_colour(closing, 14, 1), 130);
  EXPECT_EQ(row_text(stage.shot("closing2.vkd"), 14), trimmed(lines.at(first + 6 - 1)))
      << "the second page";
  EXPECT_FALSE(stage.game.Campaign.Ended);
}

TEST(Campaign, ALostEasyRoundIsTriedAgainOnTheSamePhraseAndTheBarePicture) {
  const std::vector<std::string> lines = testing::shipped_phrase_lines();
  const std::string &first = lines.at(160), &second = lines.at(161);
  CampaignKeys keys;
  keys.to_round().lose(first, "lost.vkd").shot("try.vkd").press("1").shot("again.vkd");
  keys.lose(first).press("1").win(first, "won.vkd").to_round().win(second, "second.vkd");
  CampaignStage stage(story_difficulty::kEasy, keys.script(), lines);
  EXPECT_THROW(stage.run(), ProgramEnd) << "the pages after level 2 wait for a key";

  EXPECT_EQ(result_box(stage.shot("lost.vkd")), "You Lose");
  const Framebuffer try_again = stage.shot("try.vkd");
  EXPECT_EQ(result_box(try_again), "Try Again");
  EXPECT_EQ(cell_colour(try_again, 11, 16), 15);
  EXPECT_EQ(try_again.at(100, 70), 2);
  EXPECT_EQ(try_again.at(200, 100), 2);
  EXPECT_EQ(differing_pixels(try_again, Pixels{}, 101, 71, 199, 79), 0) << "an emptied box";

  // The repeated round stands on the level picture alone: no hero, no
  // envelope, no text but the round's.
  const Framebuffer again = stage.shot("again.vkd");
  const Pixels level = stage.shot("level1.lev").pixels();
  EXPECT_EQ(differing_pixels(again, level, 0, 24, 199, 175), 0);
  EXPECT_EQ(differing_pixels(again, level, 291, 24, 319, 175), 0);
  shows_phrase(stage.shot("won.vkd"), first);
  shows_phrase(stage.shot("second.vkd"), second);
  EXPECT_EQ(stage.game.Campaign.ContinuesLeft, 3) << "Easy counts no losses";
}

// The last screen of a level scene played on its own.
Pixels scene_screen(int number) {
  HeadlessDevice other;
  testing::copy_story_pictures(other.folder);
  Game game(other.device);
  play_level_scene(game, number);
  return other.device.screen().pixels();
}

TEST(Campaign, ALostCampaignEndsWithTheDisasterOfItsLevelAndGameOver) {
  struct Case {
    const char* what;
    int difficulty;
    std::vector<std::string> rounds;  // per level, each round lost (L) or won (W)
    std::vector<std::string> continues_shown;
  };
  const Case cases[] = {
      {"Normal: two continues, then a loss on another level",
       story_difficulty::kNormal,
       {"LLW", "L"},
       {"2", "1"}},
      {"Normal: losses on three levels", story_difficulty::kNormal, {"LW", "LW", "L"}, {"2", "1"}},
      {"Hard: the first loss", story_difficulty::kHard, {"L"}, {}},
      {"Hard: a loss on level 3", story_difficulty::kHard, {"W", "W", "L"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CampaignKeys keys;
    int band = 0;
    for (const std::string& level : c.rounds) {
      keys.to_round();
      for (std::size_t r = 0; r < level.size(); ++r) {
        if (level[r] == 'W') {
          keys.win(kPoolPhrase);
        } else if (&level == &c.rounds.back() && r + 1 == level.size()) {
          keys.lose(kPoolPhrase).shot("scene.vkd").wait(4.5).shot("over.vkd").wait(5);
          keys.press("1");  // after the game over, nothing waits for a key
        } else {
          keys.lose(kPoolPhrase).shot("band" + std::to_string(++band) + ".vkd").press("1");
        }
      }
    }
    CampaignStage stage(c.difficulty, keys.script(), testing::lines_with_pool_phrase(kPoolPhrase));
    EXPECT_NO_THROW(stage.run());
    EXPECT_TRUE(stage.game.Campaign.Ended);
    EXPECT_FALSE(stage.d.platform.script_used_up());

    for (std::size_t b = 0; b < c.continues_shown.size(); ++b) {
      const Framebuffer fb = stage.shot("band" + std::to_string(b + 1) + ".vkd");
      EXPECT_EQ(row_text(fb, 10), "          " + c.continues_shown[b] + "   Continues Left");
      EXPECT_EQ(cell_colour(fb, 10, 11), 15);
      for (int x : {0, 160, 319}) {
        EXPECT_EQ(fb.at(x, 70), 4);
        EXPECT_EQ(fb.at(x, 100), 4);
        EXPECT_EQ(fb.at(x, 85), 0);
      }
    }
    const int level = static_cast<int>(c.rounds.size());
    EXPECT_EQ(stage.game.Campaign.CurrentLevel, level);
    EXPECT_EQ(differing_pixels(stage.shot("scene.vkd"), scene_screen(level + 2), 0, 0,
                               kScreenWidth - 1, kScreenHeight - 1),
              0)
        << "the disaster of level " << level;
    EXPECT_EQ(stage.shot("over.vkd").pixels(), stage.shot("Gameover.vkd").pixels());
  }
}

// A phrase with nothing to guess lets the campaign go on in every
// difficulty, and costs no continue.
TEST(Campaign, RoundsWithNothingToGuessCountAsWon) {
  std::vector<std::string> lines = testing::shipped_phrase_lines();
  for (int k = 161; k <= 300; ++k) lines.at(k - 1) = "1, 2, 3 ... 4!";
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    CampaignKeys keys;
    keys.press("1", 120);
    CampaignStage stage(difficulty, keys.script(), lines);
    EXPECT_NO_THROW(stage.run()) << "the whole campaign, to its last page";
    EXPECT_FALSE(stage.game.Campaign.Ended);
    EXPECT_EQ(stage.game.Campaign.CurrentLevel, 9);
    EXPECT_EQ(stage.game.Campaign.ContinuesLeft, 3);
    EXPECT_EQ(differs_from_story_picture(stage.d.device.screen(), 6), 0);
  }
}

TEST(Campaign, AnEasyPhraseOverFortyCharactersIsCutToForty) {
  std::vector<std::string> lines = testing::shipped_phrase_lines();
  lines.at(160) = std::string(40, 'A') + "BCDEF";
  CampaignKeys keys;
  keys.to_round().press("A").shot("won.vkd");
  CampaignStage stage(story_difficulty::kEasy, keys.script(), lines);
  EXPECT_THROW(stage.run(), ProgramEnd);
  const Framebuffer won = stage.shot("won.vkd");
  EXPECT_EQ(result_box(won), "You Win");
  shows_phrase(won, std::string(40, 'A'));
}

// The end of a key script stands for the window being closed: the program
// ends from any wait of the campaign, and nothing in it holds the end up.
TEST(Campaign, TheProgramEndsFromAnyWait) {
  const std::string first = testing::shipped_phrase_lines().at(160);
  struct Case {
    const char* what;
    int difficulty;
    CampaignKeys keys;
  };
  const Case cases[] = {
      {"a story page", story_difficulty::kEasy, CampaignKeys()},
      {"a round", story_difficulty::kEasy, CampaignKeys().to_round()},
      {"a result box", story_difficulty::kEasy, CampaignKeys().to_round().guess(first)},
      {"the Try Again box", story_difficulty::kEasy, CampaignKeys().to_round().lose(first)},
      {"the Continues Left band", story_difficulty::kNormal,
       CampaignKeys().to_round().lose(kPoolPhrase)},
      {"a disaster scene", story_difficulty::kHard, CampaignKeys().to_round().lose(kPoolPhrase)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CampaignStage stage(c.difficulty, c.keys.script(),
                        testing::lines_with_pool_phrase(kPoolPhrase));
    EXPECT_THROW(stage.run(), ProgramEnd);
    EXPECT_TRUE(stage.d.platform.script_used_up());
  }
}

}  // namespace
}  // namespace tavek
