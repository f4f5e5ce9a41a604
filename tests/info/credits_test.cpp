/*
 * Plays scripted keys through the shell and judges the credits page by the screen the run ends on.
 * One test stops with the page open and reads its rows; the other presses one more key and expects
 * the title screen as a fresh start shows it.
 */
#include "info/credits.hpp"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.hpp"
#include "shell/shell_run.hpp"

namespace tavek {
namespace {

using testing::cell_colour;
using testing::cell_text;
using testing::fresh_title_screen;
using testing::keys;
using testing::row_text;
using testing::ShellRun;

const std::vector<std::string> kOpenCredits = {"Down", "Down", "Down", "Down", "Down", "Enter"};

TEST(Credits, NamesTheMakersOnItsRows) {
  ShellRun run(keys(kOpenCredits));
  EXPECT_EQ(run.run(), 0);
  const Framebuffer& fb = run.screen();
  const struct {
    int row, column;
    const char* text;
  } lines[] = {
      {2, 18, "CREDITS"},
      {5, 12, "PROGRAMMER + ARTIST"},
      {6, 13, "THE TAVEK TEAM"},
      {8, 18, "STORY"},
      {9, 13, "THE TAVEK TEAM"},
      {13, 13, "SPECIAL THANKS TO:"},
      {15, 15, "OUR PLAYTESTERS"},
      {16, 18, "FAMILY"},
      {17, 18, "FRIENDS"},
      {19, 4, "AND TO EVERYONE ELSE WHO HELPED ME"},
      {20, 9, "WITH THIS GAME THANK YOU"},
      {22, 1, "(C) 2026 THE TAVEK DEVELOPERS"},
  };
  // Rows between the listed ones must be blank: after row 2, rows 3 and 4 are checked before row
  // 5. The table must stay in rising row order, or a gap would go unchecked.
  int next_row = 1;
  for (const auto& line : lines) {
    for (; next_row < line.row; ++next_row) EXPECT_EQ(row_text(fb, next_row), "");
    EXPECT_EQ(row_text(fb, line.row), std::string(line.column - 1, ' ') + line.text);
    EXPECT_EQ(cell_colour(fb, line.row, line.column), 40);
    ++next_row;
  }
  EXPECT_EQ(row_text(fb, 23), "Press any key to continue");
  EXPECT_EQ(cell_colour(fb, 23, 1), 15);
  EXPECT_EQ(run.tone_count(), 5) << "only the cursor keys beeped";
}

TEST(Credits, AnyKeyLeavesAndIsTakenByThePage) {
  const Pixels title = fresh_title_screen();
  // Down is the telling key: had it also reached the title, the cursor would have moved and the
  // pixels would differ.
  for (const std::string key : {"Enter", "Down", "Esc"}) {
    SCOPED_TRACE(key);
    std::vector<std::string> script = kOpenCredits;
    script.push_back(key);
    ShellRun run(keys(script));
    EXPECT_EQ(run.run(), 0);
    EXPECT_TRUE(run.screen().pixels() == title);
    EXPECT_TRUE(run.d.platform.script_used_up());
  }
}

}  // namespace
}  // namespace tavek
