#pragma once
#include <array>

#include "game/phrase_lines.hpp"
#include "story/story_pictures.hpp"

namespace tavek {

// The campaign as one fixed script: the steps run_story walks in order. The
// phrase file's story text is written to fit it, so anything that walks the
// story text walks this table.

// A line that ends a block of story or level text. It is never shown.
inline constexpr const char* kEndOfData = "End of Data";

enum class CampaignStepKind {
  kStoryPages,  // a cleared screen, a story picture and the story-page reader
  kLevel,       // a level picture, its opening and text, and its round
  kEnding,      // the beam, the blast and the hero's last words
};

// What a level shows on its picture before its round.
enum class LevelOpening {
  kScenesThenText,   // the envelope hops into the hero's hand, then the text
  kTextThenScenes,   // the text first (level 4, reached from the story pages)
  kTextThenHero,     // the text, then the hero standing (story picture 7)
  kHeroThenText,     // the hero standing, then the text
  kLineAndRocket,    // one line of text and the rocket on its pad, no reader
  kTakeOffThenText,  // the rocket takes off from level 8's picture, then the text
};

// A text colour of kKeepTextColour leaves TextColour as the step before set it.
inline constexpr int kKeepTextColour = -1;

struct CampaignStep {
  CampaignStepKind kind;
  int text_colour = kKeepTextColour;
  // How far StoryLine moves on before the step's text: 1 steps over the
  // "End of Data" on which the last reader stopped.
  int line_step = 0;
  int story_picture = 0;  // story pages: the picture above the text
  // Levels: 1 to 9. Story pages that run on into a level's text and play it
  // name that level here.
  int level = 0;
  LevelOpening opening = LevelOpening::kScenesThenText;
};

constexpr CampaignStep story_pages(int picture, int text_colour, int line_step = 1,
                                   int level_inside = 0) {
  return {CampaignStepKind::kStoryPages, text_colour, line_step, picture, level_inside};
}

constexpr CampaignStep level_step(int level, int text_colour, LevelOpening opening,
                                  int line_step = 1) {
  return {CampaignStepKind::kLevel, text_colour, line_step, 0, level, opening};
}

// The pages after level 3 run on into the first line of level 4's text, and
// the page reader plays level 4 there, in the pages' colour.
inline constexpr CampaignStep kPagesLevel =
    level_step(4, kKeepTextColour, LevelOpening::kTextThenScenes, 0);

inline constexpr std::array<CampaignStep, 17> kCampaignScript = {{
    story_pages(story_picture::kLetter, 1, 0),
    level_step(1, 2, LevelOpening::kScenesThenText),
    story_pages(story_picture::kLetter, 4),
    level_step(2, 11, LevelOpening::kScenesThenText),
    story_pages(story_picture::kRedBlock, 12),
    level_step(3, 13, LevelOpening::kScenesThenText),
    story_pages(story_picture::kEmptyFrame, 25, 1, kPagesLevel.level),
    story_pages(story_picture::kLetter, 50),
    level_step(5, 30, LevelOpening::kTextThenHero),
    level_step(6, 75, LevelOpening::kScenesThenText),
    story_pages(story_picture::kLetter, 14),
    level_step(7, 25, LevelOpening::kHeroThenText),
    story_pages(story_picture::kMeadow, 45),
    level_step(8, 110, LevelOpening::kLineAndRocket),
    // Level 8 shows only the first line of its text; level 9 starts three on.
    level_step(9, 130, LevelOpening::kTakeOffThenText, 3),
    {CampaignStepKind::kEnding},
    story_pages(story_picture::kHeroInGlasses, kKeepTextColour),
}};

}  // namespace tavek
