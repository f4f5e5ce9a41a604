/*
 * Plays five two-player rounds from one key script, then checks the screens saved along the way.
 * The script shoots the typing prompt and the menu around each round, so the checks can run after
 * the game has returned.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_platform.hpp"
#include "versus/versus.hpp"
#include "versus/versus_scene.hpp"

namespace tavek {
namespace {

using testing::cell_text;
using testing::row_text;
using testing::text_row;
using testing::typing_prompt;
using testing::VersusScene;
namespace keys = testing::versus_keys;

bool play_menu_shown(const Framebuffer& fb) {
  return cell_text(fb, 9, 13, 13) == "2 Player Play" && cell_text(fb, 12, 15, 4) == "Play";
}

// The turn passes after every round however it ended: solved, failed, left
// with Esc, or on a phrase with nothing to guess.
TEST(TwoPlayerPlay, TheTypistAlternatesAfterEveryRound) {
  // Rounds three and four carry no guesser's keys: an empty phrase and "42 !" have no letters to
  // guess.
  const std::string rounds[] = {
      keys::kTypeGo + keys::kSolve, keys::kTypeGo + keys::kLeave, keys::kTypeNothing,
      "text 42 !\nkey Enter\n",     keys::kTypeGo + keys::kFail,
  };
  std::string script;
  for (int k = 0; k < 5; ++k) {
    script += keys::kPlay + "shot prompt" + std::to_string(k) + ".vkd\n" + rounds[k] + "shot menu" +
              std::to_string(k) + ".vkd\n";
  }
  VersusScene scene(script + keys::kBackToMainMenu);
  // Starting from 2 shows that a leftover turn is ignored, as the first prompt must still name
  // player 1.
  scene.game.Versus.CurrentPlayer = 2;
  run_two_player_play(scene.game);
  EXPECT_TRUE(scene.d.platform.script_used_up());
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("round " + std::to_string(k + 1));
    EXPECT_EQ(text_row(scene.shot("prompt" + std::to_string(k) + ".vkd"), 1),
              typing_prompt(k % 2 == 0 ? 1 : 2));
    EXPECT_TRUE(play_menu_shown(scene.shot("menu" + std::to_string(k) + ".vkd")));
  }
  // Five passes from player 1 go 2, 1, 2, 1, 2.
  EXPECT_EQ(scene.game.Versus.CurrentPlayer, 2);
}

}  // namespace
}  // namespace tavek
