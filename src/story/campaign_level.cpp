/*
 * Plays one campaign level from its script step. The step first updates the shared Campaign state
 * and loads the level picture, then the opening draws on that picture, and last the round is
 * played and settled. Campaign carries the text position, colour and level number from one stage
 * to the next.
 */
#include "story/campaign_level.hpp"

#include "story/level_round.hpp"
#include "story/level_scenes.hpp"
#include "story/story_pictures.hpp"
#include "story/story_text.hpp"

namespace tavek {
namespace {

constexpr int kRocketPadLevel = 8;
constexpr int kCaptionRow = 22;

void set_up_level(Game& game, const CampaignStep& level) {
  CampaignState& c = game.Campaign;
  if (level.text_colour != kKeepTextColour) c.TextColour = level.text_colour;
  c.StoryLine += level.line_step;
  // Settling a lost round uses this number to reload the picture or choose the disaster. Levels
  // count from 1 and pictures from 0, so level 9 loads LevelPictures[8].
  c.CurrentLevel = level.level;
  game.device.load_picture(game.LevelPictures[level.level - 1]);
}

// Level 8 has no reader: one line over the launch pad, and the rocket on it.
void show_launch_pad(Game& game) {
  Device& d = game.device;
  // Keeps a StoryLine past the phrase lines from indexing PhraseList; the rocket is still drawn.
  if (game.Campaign.StoryLine <= kPhraseLines) {
    d.set_text_colour(game.Campaign.TextColour);
    d.print_at(kCaptionRow, 1, game.PhraseList[game.Campaign.StoryLine]);
  }
  draw_rocket(game);
  wait_and_clear_caption(game);
}

void show_opening(Game& game, LevelOpening opening) {
  switch (opening) {
    case LevelOpening::kScenesThenText:
      open_level(game);
      show_level_text(game);
      return;
    case LevelOpening::kTextThenScenes:
      show_level_text(game);
      open_level(game);
      return;
    case LevelOpening::kTextThenHero:
      show_level_text(game);
      draw_story_picture(game, story_picture::kHeroStanding);
      return;
    case LevelOpening::kHeroThenText:
      draw_story_picture(game, story_picture::kHeroStanding);
      show_level_text(game);
      return;
    case LevelOpening::kLineAndRocket:
      show_launch_pad(game);
      return;
    case LevelOpening::kTakeOffThenText:
      show_level_text(game);  // the take-off came before the level picture
      return;
  }
}

}  // namespace

void open_level(Game& game) {
  play_level_scene(game, 1);
  game.device.delay_seconds(1.0);
  // Must follow scene 1, which saves the ground that this scene puts back under the envelope.
  play_level_scene(game, 2);
}

void play_campaign_level(Game& game, const CampaignStep& level) {
  if (level.opening == LevelOpening::kTakeOffThenText) {
    // The rocket leaves the pad of the level before.
    game.device.load_picture(game.LevelPictures[kRocketPadLevel - 1]);
    draw_story_picture(game, story_picture::kRocketTakeOff);
  }
  // Loading the new picture replaces the take-off, so this has to come after it.
  set_up_level(game, level);
  show_opening(game, level.opening);
  play_level_round(game);
  settle_level_result(game);
}

}  // namespace tavek
