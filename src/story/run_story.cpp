#include "story/campaign_level.hpp"
#include "story/campaign_script.hpp"
#include "story/ending.hpp"
#include "story/story.hpp"
#include "story/story_pictures.hpp"
#include "story/story_text.hpp"

namespace tavek {
namespace {

void read_story_pages(Game& game, const CampaignStep& pages) {
  CampaignState& c = game.Campaign;
  game.device.clear_screen();
  draw_story_picture(game, pages.story_picture);
  c.StoryLine += pages.line_step;
  if (pages.text_colour != kKeepTextColour) c.TextColour = pages.text_colour;
  show_story_pages(game);
}

void run_campaign_step(Game& game, const CampaignStep& step) {
  switch (step.kind) {
    case CampaignStepKind::kStoryPages:
      return read_story_pages(game, step);
    case CampaignStepKind::kLevel:
      return play_campaign_level(game, step);
    case CampaignStepKind::kEnding:
      return play_ending(game);
  }
}

}  // namespace

// Nothing carries over from one campaign to the next: each starts on line 1
// with three continues and the first Easy phrase.
void run_story(Game& game) {
  game.device.clear_screen();
  game.Campaign = CampaignState{};
  for (const CampaignStep& step : kCampaignScript) {
    run_campaign_step(game, step);
    if (game.Campaign.Ended) return;
  }
}

}  // namespace tavek
