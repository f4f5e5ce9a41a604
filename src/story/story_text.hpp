#pragma once
#include "game/game.hpp"

namespace tavek {

// The two readers of the story text. Both start on line StoryLine, show it
// whatever it holds, and stop on the next line "End of Data", leaving
// StoryLine pointing at it. The phrase list ends at line 401: a reader that
// reaches its end stops there as if it had met the marker, and a reader that
// starts beyond it has nothing to show and returns at once, where the DOS
// game read on past the list (one of the changes docs/HACKING.md lists).

// Story pages: six lines a page on text rows 14 to 19, under the picture in
// the upper half of the screen. Line 89 starts a new page under story
// picture 5; line 55 ends the pages and plays level 4.
void show_story_pages(Game& game);

// Level text: two lines at a time on text rows 22 and 23, over the bottom of
// the level picture.
void show_level_text(Game& game);

// "Press any key" on the row after the last line shown; a key clears the
// text half of the screen.
void page_prompt(Game& game);

// Waits for a key pressed while the caption stands and clears text rows 22
// to 25.
void wait_and_clear_caption(Game& game);

// What the readers do with the lines they walk. The game shows them and
// waits for the player's keys; the data checker notes what a player would
// see. Which line comes next and where a block ends is the readers' alone,
// so the two cannot disagree.
class StoryTextShow {
 public:
  virtual ~StoryTextShow() = default;
  // Line StoryLine on text row `row`.
  virtual void show_line(int row) = 0;
  // "Press any key" on the row after the page's last line, row TextRow + 13.
  virtual void page_prompt() = 0;
  // The key that ends two lines of level text.
  virtual void caption_wait() = 0;
  // The cleared screen and the night picture, for the pages from line 89 on.
  virtual void night_page() = 0;
  // Level 4, whose text begins on the line the pages have reached.
  virtual void pages_level() = 0;
};

// The readers themselves, over `lines` and the campaign state `c`.
void read_story_pages(const PhraseLines& lines, CampaignState& c, StoryTextShow& show);
void read_level_text(const PhraseLines& lines, CampaignState& c, StoryTextShow& show);

// Whether line `line` ends a block of story text: it reads "End of Data", or
// it lies past the list's end.
bool ends_story_text(const PhraseLines& lines, int line);

}  // namespace tavek
