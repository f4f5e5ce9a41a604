#include "story/story_text.hpp"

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

bool past_story_text(const Game& game) { return game.Campaign.StoryLine > kPhraseLines; }

// Line StoryLine on text row `row`, in TextColour.
void print_story_line(Game& game, int row) {
  Device& d = game.device;
  d.set_text_colour(game.Campaign.TextColour);
  d.print_at(row, 1, game.PhraseList[game.Campaign.StoryLine]);
}

// Clears the page below story picture 5 and carries on reading under it.
void turn_to_night_page(Game& game) {
  page_prompt(game);
  game.Campaign.TextRow = 1;
  game.device.clear_screen();
  draw_story_picture(game, kNightPicture);
}

}  // namespace

bool ends_story_text(const Game& game, int line) {
  return line > kPhraseLines || game.PhraseList[line] == kEndOfData;
}

void page_prompt(Game& game) {
  Device& d = game.device;
  d.set_text_colour(kPromptColour);
  d.print_at(game.Campaign.TextRow + kPageRowBeforeFirst, 1, "Press any key");
  d.poll_any_key();
  d.fill_box(0, 100, 319, 199, 0);
}

void wait_and_clear_caption(Game& game) {
  game.device.poll_any_key();
  game.device.fill_box(0, 168, 319, 199, 0);
}

void show_story_pages(Game& game) {
  CampaignState& c = game.Campaign;
  c.TextRow = 1;
  if (past_story_text(game)) return;
  for (;;) {
    print_story_line(game, c.TextRow + kPageRowBeforeFirst);
    if (++c.TextRow == kLinesPerPage + 1) {
      page_prompt(game);
      c.TextRow = 1;
    }
    ++c.StoryLine;
    if (c.StoryLine == kNightPictureLine) turn_to_night_page(game);
    if (c.StoryLine == kPagesLevelLine) {
      page_prompt(game);
      c.TextRow = 1;
      play_campaign_level(game, kPagesLevel);
      return;
    }
    if (ends_story_text(game, c.StoryLine)) {
      page_prompt(game);
      return;
    }
  }
}

void show_level_text(Game& game) {
  CampaignState& c = game.Campaign;
  c.TextRow = 1;
  if (past_story_text(game)) return;
  for (;;) {
    print_story_line(game, c.TextRow + kCaptionRowBeforeFirst);
    if (++c.TextRow == kLinesPerCaption + 1) {
      wait_and_clear_caption(game);
      c.TextRow = 1;
    }
    ++c.StoryLine;
    if (ends_story_text(game, c.StoryLine)) {
      wait_and_clear_caption(game);
      return;
    }
  }
}

}  // namespace tavek
