// The campaign as the player reaches it: from the title screen's main menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "shell/shell_run.hpp"
#include "story/campaign_stage.hpp"

namespace tavek {
namespace {

using testing::CampaignKeys;
using testing::ShellRun;

const std::string kPoolPhrase = "AB";

TEST(StoryMenu, EscInARoundGoesBackToAWholeMainMenuAtOnce) {
  const std::vector<std::string> lines = testing::lines_with_pool_phrase(kPoolPhrase);
  const std::string& easy_phrase = lines.at(160);
  struct Case {
    const char* what;
    int difficulty;
    bool in_repeated_round;
  };
  const Case cases[] = {
      {"Easy, the first round", story_difficulty::kEasy, false},
      {"Easy, a repeated round", story_difficulty::kEasy, true},
      {"Normal, the first round", story_difficulty::kNormal, false},
      {"Normal, a repeated round", story_difficulty::kNormal, true},
      {"Hard, the first round", story_difficulty::kHard, false},
  };
  const Pixels title = testing::fresh_title_screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CampaignKeys keys;
    keys.press("Enter").press("Down", c.difficulty - 1).press("Enter").to_round();
    if (c.in_repeated_round) {
      // The lost round's box, then "Try Again" or the continues band.
      keys.lose(c.difficulty == story_difficulty::kEasy ? easy_phrase : kPoolPhrase).press("1");
    }
    // The main menu waits for the key after Esc, and the script ends there.
    keys.press("Esc");
    ShellRun run(keys.script());
    run.write_phrase_file(lines);
    testing::copy_story_pictures(run.d.folder);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.game.StoryDifficulty, c.difficulty);
    EXPECT_TRUE(run.game.Campaign.Ended);
    EXPECT_TRUE(run.d.platform.script_used_up());
    EXPECT_EQ(run.screen().pixels(), title) << "the title screen, drawn whole again";
    EXPECT_EQ(testing::cursor_item(run.screen()), 1);
  }
}

// A key that hurries the disaster's closing pause or the game-over picture
// ends that pause and nothing more: the game-over picture is still seen, and
// the main menu that follows does not act on the key.
TEST(StoryMenu, AKeyThatHurriesTheGameOverReachesNoMenu) {
  const Pixels title = testing::fresh_title_screen();
  struct Case {
    const char* pause;
    bool during_disaster;
  };
  for (const Case& c :
       {Case{"the disaster's closing pause", true}, Case{"the game-over picture", false}}) {
    for (const std::string key : {"Space", "Enter", "Esc"}) {
      SCOPED_TRACE(std::string(c.pause) + ", " + key);
      CampaignKeys keys;
      keys.press("Enter").press("Down", 2).press("Enter").to_round().lose(kPoolPhrase);
      // The scene's first look at the keyboard is its closing pause.
      if (c.during_disaster) {
        keys.press(key).shot("over.vkd").wait(6);
      } else {
        keys.wait(4.5).shot("over.vkd").press(key);
      }
      keys.shot("title.vkd").press("Down").shot("menu.vkd");
      ShellRun run(keys.script());
      run.write_phrase_file(testing::lines_with_pool_phrase(kPoolPhrase));
      testing::copy_story_pictures(run.d.folder);
      EXPECT_EQ(run.run(), 0);
      EXPECT_TRUE(run.game.Campaign.Ended);
      EXPECT_TRUE(run.d.platform.script_used_up());
      const auto shot = [&](const std::string& name) {
        return testing::picture_file(run.d.folder.path() / name).pixels();
      };
      EXPECT_EQ(shot("over.vkd"), shot("Gameover.vkd")) << "GAME OVER is seen";
      EXPECT_EQ(shot("title.vkd"), title) << "the title screen follows";
      EXPECT_EQ(testing::cursor_item(testing::picture_file(run.d.folder.path() / "menu.vkd")), 2)
          << "the menu takes the next key";
    }
  }
}

}  // namespace
}  // namespace tavek
