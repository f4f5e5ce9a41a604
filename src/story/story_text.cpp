/*
 * Walks the story text line by line and shows it either as full pages or as two-line captions. The
 * two readers decide which line comes next and when to stop, and leave all showing and waiting to
 * a StoryTextShow; ShownOnScreen is the one that draws on the device. Both sides share the
 * campaign state: the readers move StoryLine and TextRow, and the show reads them, so each
 * callback has to come before the step that changes what it needs.
 */
#include "story/story_text.hpp"

#include "game/phrase_lines.hpp"
#include "story/campaign_level.hpp"
#include "story/campaign_script.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

constexpr int kPageRowBeforeFirst = 13;  // TextRow 1 is text row 14
constexpr int kLinesPerPage = 6;
constexpr int kCaptionRowBeforeFirst = 21;  // TextRow 1 is text row 22
constexpr int kLinesPerCaption = 2;
constexpr int kPromptColour = 15;

// The readers on the screen, in TextColour, waiting for the player's keys.
class ShownOnScreen final : public StoryTextShow {
 public:
  explicit ShownOnScreen(Game& game) : m_game(game) {}

  void show_line(int row) override {
    Device& d = m_game.device;
    // Set again for each line, because page_prompt leaves its own colour behind.
    d.set_text_colour(m_game.Campaign.TextColour);
    d.print_at(row, 1, m_game.PhraseList[m_game.Campaign.StoryLine]);
  }
  // The qualified name is needed: a plain page_prompt would find this member, which takes no
  // argument.
  void page_prompt() override { tavek::page_prompt(m_game); }
  void caption_wait() override { wait_and_clear_caption(m_game); }
  void night_page() override {
    m_game.device.clear_screen();
    draw_story_picture(m_game, story_picture::kNightMarch);
  }
  void pages_level() override { play_campaign_level(m_game, kPagesLevel); }

 private:
  Game& m_game;
};

}  // namespace

bool ends_story_text(const PhraseLines& lines, int line) {
  // The range test comes first, so a line past the end is never looked up.
  return line > kPhraseLines || lines[line] == kEndOfData;
}

void page_prompt(Game& game) {
  Device& d = game.device;
  d.set_text_colour(kPromptColour);
  // TextRow is already one past the last line shown: after a full page it is 7, which puts the
  // prompt on row 20.
  d.print_at(game.Campaign.TextRow + kPageRowBeforeFirst, 1, "Press any key");
  d.poll_any_key();
  d.fill_box(0, 100, 319, 199, 0);
}

// Keys typed before the caption came (during the level's opening scenes, the
// rocket's take-off, or beyond the key that ended the caption before) never
// skip it unread. The DOS game let them; docs/HACKING.md lists the change.
void wait_and_clear_caption(Game& game) {
  game.device.forget_keys_typed_ahead();
  game.device.poll_any_key();
  game.device.fill_box(0, 168, 319, 199, 0);
}

void read_story_pages(const PhraseLines& lines, CampaignState& c, StoryTextShow& show) {
  c.TextRow = 1;
  if (c.StoryLine > kPhraseLines) return;
  for (;;) {
    show.show_line(c.TextRow + kPageRowBeforeFirst);
    if (++c.TextRow == kLinesPerPage + 1) {
      show.page_prompt();
      c.TextRow = 1;
    }
    ++c.StoryLine;
    if (c.StoryLine == phrase_lines::kNightPictureLine) {
      // The prompt has to come before the night page, whose cleared screen would wipe the last
      // lines unread.
      show.page_prompt();
      c.TextRow = 1;
      show.night_page();
    }
    if (c.StoryLine == phrase_lines::kLevelFourLine) {
      show.page_prompt();
      c.TextRow = 1;
      // StoryLine already stands on the level's first line, so the pages stop here without showing
      // it.
      show.pages_level();
      return;
    }
    if (ends_story_text(lines, c.StoryLine)) {
      show.page_prompt();
      return;
    }
  }
}

void read_level_text(const PhraseLines& lines, CampaignState& c, StoryTextShow& show) {
  c.TextRow = 1;
  if (c.StoryLine > kPhraseLines) return;
  for (;;) {
    show.show_line(c.TextRow + kCaptionRowBeforeFirst);
    if (++c.TextRow == kLinesPerCaption + 1) {
      show.caption_wait();
      c.TextRow = 1;
    }
    ++c.StoryLine;
    // Tested only after the step to the next line, so the line a reader starts on is shown without
    // a test.
    if (ends_story_text(lines, c.StoryLine)) {
      show.caption_wait();
      return;
    }
  }
}

void show_story_pages(Game& game) {
  ShownOnScreen screen(game);
  read_story_pages(game.PhraseList, game.Campaign, screen);
}

void show_level_text(Game& game) {
  ShownOnScreen screen(game);
  read_level_text(game.PhraseList, game.Campaign, screen);
}

}  // namespace tavek
