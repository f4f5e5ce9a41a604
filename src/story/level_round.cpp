#include "story/level_round.hpp"

#include "game/phrase_lines.hpp"
#include "rounds/rounds.hpp"
#include "story/level_scenes.hpp"
#include "story/scene_pieces.hpp"

namespace tavek {
namespace {

// Scenes 1 and 2 open a level; the disaster of level n is scene n + 2.
constexpr int kDisasterSceneOffset = 2;
constexpr int kGameOverSeconds = 5;

// The box in which the lost round's result stood, emptied and relabelled.
void show_try_again(Game& game) {
  open_result_box(game.device);
  game.device.print_text("Try Again");
}

// A band across the middle of the screen. Its lines run to x 320, one pixel
// past the edge, and are clipped there.
void show_continues_left(Game& game) {
  Device& d = game.device;
  d.set_text_colour(15);
  d.draw_line(0, 100, 320, 100, 4);
  d.draw_line(0, 70, 320, 70, 4);
  d.fill_box(0, 99, 320, 71, 0);
  d.move_text_cursor(10, 10);
  d.print_number(game.Campaign.ContinuesLeft, LineEnd::None);
  // The next print zone of 14 columns starts in column 15.
  d.print_at(10, 15, "Continues Left");
}

// GAME OVER is always seen: keys typed while the disaster played (during its
// animations and crash, which no key shortens, or beyond the one that hurried
// its closing pause) are thrown away as the picture comes up, so only a key
// pressed while it stands ends its five seconds. The DOS game let such keys
// skip it; docs/HACKING.md lists this among the deliberate changes.
void play_game_over(Game& game) {
  play_level_scene(game, game.Campaign.CurrentLevel + kDisasterSceneOffset);
  game.device.load_picture("Gameover.vkd");
  game.device.discard_keys();
  pause_for_key(game, kGameOverSeconds);
  game.Campaign.Ended = true;
}

// Shows what a lost round leaves the player with. Returns false when the
// campaign is lost.
bool offer_retry(Game& game) {
  switch (game.StoryDifficulty) {
    case story_difficulty::kEasy:
      show_try_again(game);
      return true;
    case story_difficulty::kNormal:
      if (--game.Campaign.ContinuesLeft == 0) return false;
      show_continues_left(game);
      return true;
    default:
      return false;
  }
}

// The same phrase again, on the level picture alone: no text, no scene, no
// hero and no rocket.
void play_round_again(Game& game) {
  game.device.poll_any_key();
  game.device.load_picture(game.LevelPictures[game.Campaign.CurrentLevel - 1]);
  play_round(game, kStoryRows);
}

}  // namespace

void play_level_round(Game& game) {
  CampaignState& c = game.Campaign;
  switch (game.StoryDifficulty) {
    case story_difficulty::kEasy:
      ++c.EasyPhraseNumber;
      load_round_phrase(game, game.PhraseList[c.EasyPhraseNumber]);
      break;
    case story_difficulty::kNormal:
      pick_phrase(game, phrase_lines::kNormalPhrases.count(), phrase_lines::kNormalPhrases.first);
      break;
    default:
      pick_phrase(game, phrase_lines::kHardPhrases.count(), phrase_lines::kHardPhrases.first);
      break;
  }
  play_round(game, kStoryRows);
}

// A phrase with nothing to guess counts as guessed: the player could not have
// done anything about it. RoundResult still holds an earlier round's word
// then, so it is not read (the DOS game read it; docs/HACKING.md lists the
// change).
void settle_level_result(Game& game) {
  for (;;) {
    if (game.RoundStatus == round_status::kLeftWithEsc) {
      game.Campaign.Ended = true;
      return;
    }
    if (round_won(game) || game.RoundStatus == round_status::kNothingToGuess) return;
    if (!offer_retry(game)) {
      play_game_over(game);
      return;
    }
    play_round_again(game);
  }
}

}  // namespace tavek
