#pragma once
#include "game/game.hpp"

namespace tavek {

// The story pictures by number.
namespace story_picture {
inline constexpr int kLetter = 1;
inline constexpr int kRedBlock = 2;
inline constexpr int kEmptyFrame = 3;
inline constexpr int kMeadow = 4;
inline constexpr int kNightMarch = 5;
inline constexpr int kHeroInGlasses = 6;
inline constexpr int kHeroStanding = 7;
inline constexpr int kRocketTakeOff = 8;
}  // namespace story_picture

// Draws story picture `number` (1 to 8) over whatever is on the screen.
// Pictures 1, 2 and 4 to 6 sit in a frame, picture 3 and any other number
// leave the frame empty, 7 is the standing hero without a frame, and 8 is the
// rocket on its pad taking off. It returns when the drawing is done, or when
// the take-off has run its 62 frames.
void draw_story_picture(Game& game, int number);

// The hero's head, drawn in place on the screen.
void draw_hero_head(Game& game);

// The hero's face, inside the outline of his head.
void draw_hero_face(Game& game);

// The hero's body, arms and legs, drawn in place under the head.
void draw_hero_body(Game& game);

// The rocket on its launch pad.
void draw_rocket(Game& game);

}  // namespace tavek
