#include "story/story_pictures.hpp"

#include "story/rocket_take_off.hpp"

namespace tavek {
namespace {

// The white frame of the pictures shown above the story pages.
void draw_frame(Device& d) { d.draw_box(100, 25, 190, 95, 15); }

// A white sheet with a red mark and three lines of writing, held up by two
// arms that reach in from the frame's lower corners.
void draw_letter(Device& d) {
  d.fill_box(125, 50, 160, 65, 15);
  d.fill_box(159, 51, 157, 53, 4);
  d.draw_line(128, 57, 155, 57, 0);
  d.draw_line(128, 59, 155, 59, 0);
  d.draw_line(128, 61, 155, 61, 0);
  d.draw_line(189, 94, 161, 65, 1);
  d.draw_circle(160, 64, 2, 1);
  d.draw_line(101, 94, 124, 65, 1);
  d.draw_circle(125, 64, 2, 1);
}

// A red block in two tiers with five green strokes fanning up from its top.
void draw_red_block(Device& d) {
  d.fill_box(110, 70, 180, 90, 4);
  d.fill_box(125, 70, 165, 50, 4);
  d.draw_line(145, 49, 145, 30, 2);
  d.draw_line(149, 49, 157, 30, 2);
  d.draw_line(141, 49, 133, 30, 2);
  d.draw_line(137, 49, 122, 35, 2);
  d.draw_line(153, 49, 168, 35, 2);
}

// A head whose outline is in `colour` and whose inside is black: a black
// circle one pixel inside the outline closes the fill of the inside.
void draw_black_head(Device& d, int x, int y, int radius, int colour) {
  d.draw_circle(x, y, radius, colour);
  d.draw_circle(x, y, radius - 1, 0);
  d.flood_fill(x, y, 0);
}

// A hand: a small circle with a black point at its centre.
void draw_open_hand(Device& d, int x, int y) {
  d.draw_circle(x, y, 1, 1);
  d.draw_circle(x, y, 0, 0);
}

// The hero on the grass, one arm stretched out to the left and one bent up.
void draw_meadow_hero(Device& d) {
  draw_black_head(d, 165, 45, 8, 1);
  d.draw_line(162, 42, 164, 43, 1);
  d.draw_line(169, 42, 167, 43, 1);
  d.draw_line(162, 45, 164, 45, 1);
  d.draw_line(169, 45, 167, 45, 1);
  d.draw_line(164, 47, 165, 47, 1);
  d.draw_line(162, 49, 167, 49, 1);
  d.draw_line(165, 52, 165, 70, 1);
  d.draw_line(165, 70, 155, 80, 1);
  d.draw_line(165, 70, 175, 80, 1);
  d.draw_line(175, 80, 175, 90, 1);
  d.draw_line(155, 80, 155, 90, 1);
  d.draw_line(165, 60, 145, 65, 1);
  draw_open_hand(d, 144, 65);
  d.draw_line(165, 60, 175, 70, 1);
  d.draw_line(175, 70, 175, 60, 1);
  draw_open_hand(d, 175, 59);
}

// The small red figure lying on its side, its eyes crossed out.
void draw_fallen_figure(Device& d) {
  draw_black_head(d, 115, 80, 6, 4);
  d.draw_line(113, 78, 114, 79, 4);
  d.draw_line(114, 78, 113, 79, 4);
  d.draw_line(113, 81, 114, 82, 4);
  d.draw_line(114, 81, 113, 82, 4);
  d.draw_line(122, 80, 140, 80, 4);
  d.draw_line(125, 80, 135, 70, 4);
  d.draw_line(125, 80, 135, 90, 4);
  d.draw_line(140, 80, 150, 70, 4);
  d.draw_line(140, 80, 150, 90, 4);
}

// Sky over grass, the hero standing over the fallen figure.
void draw_meadow(Device& d) {
  d.fill_box(101, 26, 189, 66, 3);
  d.fill_box(101, 67, 189, 94, 10);
  draw_meadow_hero(d);
  draw_fallen_figure(d);
}

// Bands of ground under a night sky with two white streaks and four stars.
void draw_night_bands(Device& d) {
  d.fill_box(101, 94, 189, 84, 6);
  d.fill_box(101, 83, 189, 63, 8);
  d.fill_box(101, 62, 189, 53, 7);
  d.fill_box(101, 52, 189, 26, 0);
  d.draw_line(115, 47, 125, 29, 15);
  d.draw_line(155, 47, 165, 29, 15);
  d.set_pixel(170, 29, 14);
  d.set_pixel(169, 48, 14);
  d.set_pixel(110, 29, 14);
  d.set_pixel(123, 46, 14);
}

// The hero from behind, with no face, holding up a red torch in each hand.
void draw_torch_bearer(Device& d) {
  draw_black_head(d, 145, 40, 8, 1);
  d.draw_line(145, 47, 145, 70, 1);
  d.draw_line(145, 70, 155, 80, 1);
  d.draw_line(145, 70, 135, 80, 1);
  d.draw_line(135, 80, 135, 92, 1);
  d.draw_line(155, 80, 155, 92, 1);
  d.draw_line(145, 55, 155, 65, 1);
  d.draw_line(145, 55, 135, 65, 1);
  d.draw_line(125, 59, 125, 50, 4);
  d.draw_circle(125, 50, 1, 4);
  d.draw_line(135, 65, 125, 55, 1);
  d.draw_circle(125, 55, 1, 1);
  d.draw_line(165, 59, 165, 50, 4);
  d.draw_circle(165, 50, 1, 4);
  d.draw_line(155, 65, 165, 55, 1);
  d.draw_circle(165, 55, 1, 1);
}

void draw_night_march(Device& d) {
  draw_night_bands(d);
  draw_torch_bearer(d);
}

// On a yellow ground, the hero in dark glasses before a red box, his arms
// spread downwards.
void draw_hero_in_glasses(Device& d) {
  d.fill_box(101, 26, 189, 94, 14);
  d.fill_box(125, 40, 160, 55, 4);
  draw_black_head(d, 143, 47, 8, 1);
  d.draw_line(136, 45, 150, 45, 1);
  d.fill_box(138, 46, 140, 48, 1);
  d.fill_box(146, 46, 148, 48, 1);
  d.set_pixel(143, 49, 1);
  d.draw_line(140, 51, 146, 51, 1);
  d.draw_line(143, 54, 143, 74, 1);
  d.draw_line(143, 64, 123, 74, 1);
  d.draw_circle(123, 74, 1, 1);
  d.draw_line(143, 64, 163, 74, 1);
  d.draw_circle(163, 74, 1, 1);
  d.draw_line(143, 74, 148, 84, 1);
  d.draw_line(148, 84, 148, 94, 1);
  d.draw_line(143, 74, 135, 94, 1);
}

}  // namespace

void draw_story_picture(Game& game, int number) {
  Device& d = game.device;
  if (number == story_picture::kHeroStanding) {
    draw_hero_head(game);
    draw_hero_body(game);
    return;
  }
  if (number == story_picture::kRocketTakeOff) return take_off_rocket(game);
  // Every other number gets the frame, and a picture inside it if it has one.
  draw_frame(d);
  switch (number) {
    case story_picture::kLetter:
      return draw_letter(d);
    case story_picture::kRedBlock:
      return draw_red_block(d);
    case story_picture::kMeadow:
      return draw_meadow(d);
    case story_picture::kNightMarch:
      return draw_night_march(d);
    case story_picture::kHeroInGlasses:
      return draw_hero_in_glasses(d);
    default:
      return;
  }
}

}  // namespace tavek
