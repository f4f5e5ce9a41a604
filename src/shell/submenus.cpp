/*
 * Draws and runs the submenus that replace the main items inside the menu frame. Three of them are
 * tables handed to run_submenu, which prints the items, waits for a choice and calls the chosen
 * mode; the options menu has its own loop because its sound item changes in place. The returned
 * MenuNext tells the main menu what to redraw: MainItems after "Back", when the frame is still on
 * the screen, or Title after a mode has run.
 */
#include "shell/submenus.hpp"

#include <vector>

#include "services/placed_text.hpp"
#include "shell/cursor_loop.hpp"
#include "story/story.hpp"
#include "training/training.hpp"
#include "versus/versus.hpp"

namespace tavek {
namespace {

constexpr int kFirstMenuRow = 10;
constexpr int kLastMenuRow = 22;
constexpr int kHeadingColour = 1;
// The submenu heading takes the place of item 1.
constexpr int kFirstSubmenuItem = 2;

// An item of a submenu and the mode it starts; "Back" starts none.
struct SubmenuItem {
  PlacedText item;
  // Null marks "Back"; run_submenu tests this pointer, not the item's text.
  void (*mode)(Game&);
};

struct Submenu {
  const char* heading;
  int heading_column;
  std::vector<SubmenuItem> items;  // items 2, 3, ...; "Back" is the last
  // "Back" does not redraw the title, so the rows from 10 to this one are blanked by hand and must
  // cover every item.
  int last_row_blanked_on_back;
};

// A mode pointer takes only the Game, so each difficulty needs its own small function, which sets
// StoryDifficulty before the story starts.
void run_story_easy(Game& game) {
  game.StoryDifficulty = story_difficulty::kEasy;
  run_story(game);
}

void run_story_normal(Game& game) {
  game.StoryDifficulty = story_difficulty::kNormal;
  run_story(game);
}

void run_story_hard(Game& game) {
  game.StoryDifficulty = story_difficulty::kHard;
  run_story(game);
}

// The rows must go 12, 14, 16, 18: the cursor moves 16 pixels per item, which is two text rows.
// The order of the entries decides which item number starts which mode.
const Submenu kStorySubmenu = {"STORY MODE",
                               7,
                               {{{"Easy", 12, 9, 11}, run_story_easy},
                                {{"Normal", 14, 9, 10}, run_story_normal},
                                {{"Hard", 16, 9, 12}, run_story_hard},
                                {{"Back", 18, 9, 15}, nullptr}},
                               18};

const Submenu kTwoPlayerSubmenu = {"2 PLAYER MODE",
                                   7,
                                   {{{"Round Robin", 12, 8, 11}, run_round_robin},
                                    {{"Play", 14, 10, 12}, run_two_player_play},
                                    {{"2PlayerTime.A.", 16, 7, 2}, run_two_player_time_attack},
                                    {{"Back", 18, 10, 15}, nullptr}},
                                   20};

const Submenu kTrainingSubmenu = {"Training",
                                  8,
                                  {{{"Normal", 12, 10, 10}, run_training},
                                   {{"Time Training", 14, 7, 12}, run_timed_training},
                                   {{"Scores", 16, 10, 9}, show_scores},
                                   {{"Back", 18, 11, 15}, nullptr}},
                                  20};

constexpr int kOptionsLastRowBlanked = 20;
constexpr int kSoundItem = 2;
constexpr int kOptionsBackItem = 3;
// Item 2 belongs on row 10 + 2 (2 - 1) = 12, where the cursor points; "Back", item 3, is on row 14
// by the same rule.
constexpr int kSoundRow = 12;
constexpr int kSoundColumn = 8;
constexpr int kSoundColour = 12;
constexpr PlacedText kOptionsBack = {"Back", 14, 10, 15};
// Long enough to cover "Sound Off".
constexpr const char* kSoundBlanks = "         ";

// Erases columns 4 to 23 of the rows (x 24 to 183): the items and the
// cursor, but not the menu frame.
void blank_menu_rows(Game& game, int first_row, int last_row) {
  Device& d = game.device;
  for (int row = first_row; row <= last_row; ++row) {
    d.move_text_cursor(row, 4);
    d.print_text("                    ", LineEnd::Break);
  }
}

void draw_submenu_heading(Device& d, const char* heading, int column) {
  d.set_text_colour(kHeadingColour);
  d.move_text_cursor(kFirstMenuRow, column);
  d.print_text(heading, LineEnd::Break);
  // Row 10 covers y 72 to 79, so the line runs just under the heading. It lies within the area
  // blank_menu_rows clears, and goes away with the items.
  d.draw_line(30, 81, 160, 81, kHeadingColour);
}

MenuNext run_submenu(Game& game, const Submenu& submenu) {
  Device& d = game.device;
  blank_menu_rows(game, kFirstMenuRow, kLastMenuRow);
  draw_submenu_heading(d, submenu.heading, submenu.heading_column);
  for (const SubmenuItem& entry : submenu.items) print_placed(d, entry.item);
  // Four items give 2 + 4 - 1 = 5, so the cursor ranges over items 2 to 5.
  const int last_item = kFirstSubmenuItem + static_cast<int>(submenu.items.size()) - 1;
  choose_menu_item(game, kFirstSubmenuItem, last_item);

  // Item 2 is entry 0. The index relies on MenuChoice staying within the range passed to
  // choose_menu_item.
  const SubmenuItem& chosen = submenu.items[game.MenuChoice - kFirstSubmenuItem];
  if (!chosen.mode) {
    blank_menu_rows(game, kFirstMenuRow, submenu.last_row_blanked_on_back);
    return MenuNext::MainItems;
  }
  chosen.mode(game);
  // The mode has returned by now, and Title makes the main menu draw the whole title screen again.
  return MenuNext::Title;
}

void print_sound_item(Device& d, const std::string& setting) {
  d.set_text_colour(kSoundColour);
  d.move_text_cursor(kSoundRow, kSoundColumn);
  // No line break here, so the setting follows on the same row: "Sound On".
  d.print_text("Sound ", LineEnd::None);
  d.print_text(setting, LineEnd::Break);
}

// Switches the sound and writes the item again; the cursor stays beside it.
void switch_sound(Game& game, const CursorPlace& place) {
  Device& d = game.device;
  // Any value other than "On" turns into "On".
  game.SoundSetting = game.SoundSetting == "On" ? "Off" : "On";
  d.set_text_colour(kSoundColour);
  // Selecting the item erased the cursor; this XOR shows it again, as the next run_cursor_loop
  // needs.
  toggle_menu_cursor(game, place);
  d.move_text_cursor(kSoundRow, kSoundColumn);
  // Without the blanks, "Sound On" written over "Sound Off" would leave the last "f" standing.
  d.print_text(kSoundBlanks, LineEnd::Break);
  print_sound_item(d, game.SoundSetting);
}

}  // namespace

MenuNext run_story_submenu(Game& game) { return run_submenu(game, kStorySubmenu); }

MenuNext run_two_player_submenu(Game& game) { return run_submenu(game, kTwoPlayerSubmenu); }

MenuNext run_training_submenu(Game& game) { return run_submenu(game, kTrainingSubmenu); }

MenuNext run_options_submenu(Game& game) {
  Device& d = game.device;
  blank_menu_rows(game, kFirstMenuRow, kLastMenuRow);
  draw_submenu_heading(d, "Options", 9);
  print_sound_item(d, game.SoundSetting);
  print_placed(d, kOptionsBack);

  CursorPlace place = start_cursor_loop(game, kFirstSubmenuItem, kOptionsBackItem);
  run_cursor_loop(game, place);
  // The list holds only items 2 and 3, so leaving this loop means "Back" was chosen.
  while (game.MenuChoice == kSoundItem) {
    switch_sound(game, place);
    // Resuming with the same place, rather than calling start_cursor_loop again, avoids a second
    // XOR that would erase the cursor just shown.
    run_cursor_loop(game, place);
  }
  blank_menu_rows(game, kFirstMenuRow, kOptionsLastRowBlanked);
  return MenuNext::MainItems;
}

}  // namespace tavek
