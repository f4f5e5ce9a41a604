#include <gtest/gtest.h>

#include "formats/picture_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/shell_run.hpp"
#include "versus/versus_scene.hpp"

namespace tavek {
namespace {

using testing::cell_text;
using testing::cursor_item;
using testing::fresh_title_screen;
using testing::ShellRun;
namespace keys = testing::versus_keys;

void write_background(const ShellRun& run) {
  Pixels pixels;
  pixels.fill(3);
  const std::vector<std::uint8_t> bytes = encode_picture_file(pixels);
  run.d.folder.write("Back.vkd", std::string(bytes.begin(), bytes.end()));
}

// Each mode of the two-player submenu opens with its own mode menu and comes
// back to a freshly drawn title screen: round robin and the time attack as
// soon as a guesser presses Esc, play only through "Back To MM".
TEST(TwoPlayerMenu, EachModeOpensItsMenuAndReturnsToTheTitleScreen) {
  const std::string open_submenu = "key Down\nkey Enter\n";
  const struct {
    const char* what;
    std::string choose;  // the submenu item
    const char* title;
    int title_column;
    std::string play;
  } cases[] = {
      {"round robin", "key Enter\n", "Round Robin", 13,
       keys::kPlay + "key 2\n" + keys::kTypeGo + keys::kLeave},
      {"play", "key Down\nkey Enter\n", "2 Player Play", 13,
       keys::kPlay + keys::kTypeGo + keys::kLeave + keys::kBackToMainMenu},
      {"time attack", "key Down\nkey Down\nkey Enter\n", "2 Player Time A.", 12,
       keys::kPlay + keys::kTypeGo + keys::kLeave},
  };
  const Pixels title = fresh_title_screen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run(open_submenu + c.choose + "shot mode.vkd\n" + c.play);
    write_background(run);
    EXPECT_EQ(run.run(), 0);
    EXPECT_TRUE(run.d.platform.script_used_up());
    const Framebuffer mode = testing::read_shot(run.d.folder.path() / "mode.vkd");
    const std::string expected_title = c.title;
    EXPECT_EQ(cell_text(mode, 9, c.title_column, static_cast<int>(expected_title.size())),
              expected_title);
    EXPECT_EQ(cursor_item(run.screen()), 1);
    EXPECT_TRUE(run.screen().pixels() == title) << "the title screen drawn afresh";
  }
}

}  // namespace
}  // namespace tavek
