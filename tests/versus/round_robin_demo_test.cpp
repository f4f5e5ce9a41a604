/*
 * Plays the documentation's key script through run_tavek without a display, in a temporary copy of
 * the game folder, and reads the final screen from the picture saved on exit.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/run.hpp"
#include "support/headless_device.hpp"
#include "versus/versus_scene.hpp"

namespace tavek {
namespace {

using testing::row_text;
using testing::TempFolder;

// The README's round-robin picture comes from this script; it must keep
// ending on the result it shows.
TEST(RoundRobinDemo, TheDocsScriptEndsOnPlayer2sWin) {
  TempFolder game;
  for (const auto& entry : std::filesystem::directory_iterator(TAVEK_GAME_DIR)) {
    if (entry.is_regular_file() && entry.path().filename() != "tavek") {
      std::filesystem::copy_file(entry.path(), game.path() / entry.path().filename());
    }
  }
  AppOptions options;
  options.headless = true;
  options.game_dir = game.path().string();
  options.keys_file = std::string(TAVEK_SOURCE_DIR) + "/docs/round_robin.keys";
  options.shot_on_exit = (game.path() / "end.vkd").string();
  std::ostringstream out, err;
  ASSERT_EQ(run_tavek(options, out, err), 0) << err.str();
  const Framebuffer end = testing::read_shot(game.path() / "end.vkd");
  EXPECT_EQ(row_text(end, 11), std::string(12, ' ') + "Player 2 You Win!");
  // Round robin writes its result on row 11 alone; a time attack would name its winner on this
  // row.
  EXPECT_EQ(row_text(end, 10), "");
}

}  // namespace
}  // namespace tavek
