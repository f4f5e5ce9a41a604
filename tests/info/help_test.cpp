/*
 * Drives the shell with scripted keys into the help menu and its topics, then judges the screen
 * that stands when the script runs out. Scripts are built by appending: the keys that open help,
 * the moves to an entry, then whatever follows. The fixture gives each of its tests a fresh run
 * that stops on the menu page; the topic tests play their own scripts and compare whole screens
 * where a page must come back.
 */
#include "info/help.hpp"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.hpp"
#include "shell/shell_run.hpp"

namespace tavek {
namespace {

using testing::cell_colour;
using testing::cell_text;
using testing::count_colour;
using testing::cursor_item;
using testing::fresh_title_screen;
using testing::keys;
using testing::ShellRun;

using Keys = std::vector<std::string>;

const Keys kOpenHelp = {"Down", "Down", "Down", "Enter"};

Keys then(Keys first, const Keys& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Entries count from 1 and the cursor starts on the first, so entry 3 takes two more Downs and
// Enter. An entry below 1 would ask for a negative number of keys.
Keys open_topic(int entry) { return then(then(kOpenHelp, Keys(entry - 1, "Down")), {"Enter"}); }

Pixels help_menu_page() {
  ShellRun run(keys(kOpenHelp));
  run.run();
  return run.screen().pixels();
}

// Both ends are included. The ASSERT leaves only this helper at the first wrong pixel, so a bad
// line gives one message and the caller goes on.
void expect_line(const Framebuffer& fb, int y, int x1, int x2, int colour) {
  for (int x = x1; x <= x2; ++x) ASSERT_EQ(fb.at(x, y), colour) << "(" << x << "," << y << ")";
}

// What both help pages show at the top: the two words and their rules.
void expect_header_words(const Framebuffer& fb) {
  expect_line(fb, 25, 0, 319, 1);
  expect_line(fb, 55, 190, 310, 4);
  expect_line(fb, 57, 180, 319, 4);
  expect_line(fb, 0, 0, 20, 1);      // the I's top
  expect_line(fb, 20, 150, 170, 1);  // the U's foot
  expect_line(fb, 50, 290, 310, 4);  // the foot of MENU's U, a box of no height
  for (int y = 0; y <= 20; ++y) {
    ASSERT_EQ(fb.at(319, y), 1) << "the last N's right stroke, one pixel in";
    ASSERT_EQ(fb.at(270, y), 1) << "the O's left side";
  }
  EXPECT_EQ(fb.at(280, 10), 0) << "the O is an outline";
}

class HelpMenuPage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(run.run(), 0); }
  // Must stay declared before fb, which binds to its screen on construction, before SetUp plays
  // the keys.
  ShellRun run{keys(kOpenHelp)};
  const Framebuffer& fb = run.screen();
};

TEST_F(HelpMenuPage, ListsTheTopicsWithTheCursorOnTheFirst) {
  const struct {
    const char* text;
    int row, column, colour;
  } entries[] = {
      {"Help on:", 8, 2, 1},       {"How to play", 10, 7, 2}, {"Training mode", 12, 6, 12},
      {"2 player mode", 14, 6, 9}, {"Story mode", 16, 7, 10}, {"Back to MM", 18, 7, 15},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.text);
    const std::string text = e.text;
    // One cell more than the text is read, so a longer entry that merely starts the same fails.
    EXPECT_EQ(cell_text(fb, e.row, e.column, text.size() + 1), text + " ");
    EXPECT_EQ(cell_colour(fb, e.row, e.column), e.colour);
  }
  EXPECT_EQ(cursor_item(fb), 1);
  EXPECT_EQ(run.game.HelpState, help_state::kMenuPageWanted);
}

TEST_F(HelpMenuPage, FramesTheListAndTheGallows) {
  EXPECT_EQ(testing::colour_bounds(fb, 3).x1, 0);
  EXPECT_EQ(testing::colour_bounds(fb, 3).y1, 50);
  EXPECT_EQ(testing::colour_bounds(fb, 3).x2, 179);
  EXPECT_EQ(testing::colour_bounds(fb, 3).y2, 180);
  // An outline 180 wide and 131 high would count its four corners twice: 360 + 262 - 4 = 618
  // pixels, so nothing else on the page may use colour 3.
  EXPECT_EQ(count_colour(fb, 3), 2 * 180 + 2 * 131 - 4);
  expect_line(fb, 60, 190, 319, 4);
  expect_line(fb, 180, 190, 319, 4);
  for (int y = 60; y <= 180; ++y) {
    ASSERT_EQ(fb.at(190, y), 4);
    ASSERT_EQ(fb.at(319, y), 4);
  }
}

TEST_F(HelpMenuPage, DrawsTheHeader) {
  expect_header_words(fb);
  // The base: both halves filled in 6 inside an outline of 42. Had a fill run
  // after the outline turned 42, it would have spread over the whole screen.
  const struct {
    // Points on either side of an edge pin it to the pixel: at y 140 the base spans x 205 to 275,
    // with 204 and 276 still 0, and the stroke at x 270 ends at y 75.
    int x, y, colour;
  } points[] = {
      {251, 140, 6},  {230, 140, 6},  {215, 140, 6},  {265, 140, 6}, {240, 130, 42}, {240, 150, 42},
      {205, 140, 42}, {275, 140, 42}, {240, 140, 42}, {204, 140, 0}, {276, 140, 0},  {240, 129, 28},
      {240, 65, 28},  {255, 65, 28},  {270, 75, 28},  {270, 76, 0},  {241, 100, 0},
  };
  for (const auto& p : points) {
    EXPECT_EQ(fb.at(p.x, p.y), p.colour) << "(" << p.x << "," << p.y << ")";
  }
  EXPECT_LT(count_colour(fb, 6) + count_colour(fb, 42), 1000) << "the fills stayed inside";
}

TEST(HelpTopics, ShowTheirPhraseLinesAndThePrompt) {
  const struct {
    const char* topic;
    int entry, first_line, last_line;
  } cases[] = {
      {"How to play", 1, 135, 146},
      {"Training mode", 2, 147, 150},
      {"2 player mode", 3, 153, 160},
      {"Story mode", 4, 151, 152},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    ShellRun run(keys(open_topic(c.entry)));
    EXPECT_EQ(run.run(), 0);
    const Framebuffer& fb = run.screen();
    int row = 9;
    for (int line = c.first_line; line <= c.last_line; ++line, ++row) {
      const std::string& text = run.game.PhraseList[line];
      EXPECT_EQ(cell_text(fb, row, 2, text.size()), text) << "row " << row;
      EXPECT_EQ(cell_colour(fb, row, 2), 2);
    }
    EXPECT_EQ(cell_text(fb, row, 2, 27), "Press any key to continue. ");
    EXPECT_EQ(cell_colour(fb, row, 2), 15);
    EXPECT_EQ(cell_text(fb, row + 1, 2, 38), std::string(38, ' '));
    EXPECT_EQ(count_colour(fb, 6) + count_colour(fb, 42) + count_colour(fb, 28), 0)
        << "the gallows is gone";
    expect_header_words(fb);
    expect_line(fb, 199, 1, 319, 1);  // the page frame
    // The state already asks for the menu page while the topic still shows.
    EXPECT_EQ(run.game.HelpState, help_state::kMenuPageWanted);
    EXPECT_TRUE(run.d.platform.script_used_up()) << "the page waits for a key";
  }
}

TEST(HelpTopics, AnEmptyLineLeavesItsRowBlank) {
  ShellRun run(keys(open_topic(2)));
  std::vector<std::string> lines = testing::shipped_phrase_lines();
  lines[148 - 1] = "";
  lines[149 - 1] = "  Indented, with a comma";
  run.write_phrase_file(lines);
  EXPECT_EQ(run.run(), 0);
  const Framebuffer& fb = run.screen();
  EXPECT_EQ(cell_text(fb, 9, 2, lines[146].size()), lines[146]);
  EXPECT_EQ(cell_text(fb, 10, 2, 38), std::string(38, ' '));
  EXPECT_EQ(cell_text(fb, 11, 2, 25), "  Indented, with a comma ");
  EXPECT_EQ(cell_text(fb, 12, 2, lines[149].size()), lines[149]);
  EXPECT_EQ(cell_text(fb, 13, 2, 26), "Press any key to continue.");
}

TEST(HelpTopics, AnyKeyBringsBackTheHelpMenuPage) {
  const Pixels menu_page = help_menu_page();
  // Enter would open the first topic if the menu page received it too.
  for (const std::string key : {"x", "Enter", "Up", "Esc"}) {
    SCOPED_TRACE(key);
    ShellRun run(keys(then(open_topic(3), {key})));
    EXPECT_EQ(run.run(), 0);
    EXPECT_TRUE(run.screen().pixels() == menu_page);
    EXPECT_EQ(cursor_item(run.screen()), 1);
    EXPECT_TRUE(run.d.platform.script_used_up()) << "the key was taken by the topic page";
  }
}

TEST(HelpTopics, BackToMainMenuRedrawsTheTitleAndHelpOpensAgain) {
  ShellRun back(keys(open_topic(5)));
  EXPECT_EQ(back.run(), 0);
  EXPECT_EQ(back.game.HelpState, help_state::kBackToMainMenu);
  EXPECT_TRUE(back.screen().pixels() == fresh_title_screen());

  // The second kOpenHelp counts its Downs from where a fresh title has its cursor, so it finds
  // help only if the return put the cursor back there.
  ShellRun again(keys(then(open_topic(5), kOpenHelp)));
  EXPECT_EQ(again.run(), 0);
  EXPECT_TRUE(again.screen().pixels() == help_menu_page());
}

}  // namespace
}  // namespace tavek
