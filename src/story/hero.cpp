#include "story/story_pictures.hpp"

namespace tavek {

// The hero stands in the middle of a level picture, his head centred on
// (120, 100) and his feet on y 164.
void draw_hero_head(Game& game) {
  Device& d = game.device;
  // Blacken the head's area of the level picture first. The outline stops
  // the fills; the second one reaches what a dark patch of the picture may
  // have cut off from the centre.
  d.draw_circle(120, 100, 12, 0);
  d.flood_fill(120, 100, 0);
  d.flood_fill(115, 107, 0);
  d.draw_circle(120, 100, 12, 1);
  draw_hero_face(game);
}

void draw_hero_face(Game& game) {
  Device& d = game.device;
  // The eyes, the nose, the eyebrows and the mouth.
  d.set_pixel(115, 98, 1);
  d.set_pixel(116, 98, 1);
  d.set_pixel(125, 98, 1);
  d.set_pixel(124, 98, 1);
  d.draw_line(120, 101, 120, 100, 1);
  d.draw_line(113, 97, 114, 96, 1);
  d.draw_line(127, 97, 126, 96, 1);
  d.draw_line(115, 106, 125, 106, 1);
}

// The trunk, the legs, the arms and the hands.
void draw_hero_body(Game& game) {
  Device& d = game.device;
  d.draw_line(120, 110, 120, 138, 1);
  d.draw_line(120, 138, 110, 164, 1);
  d.draw_line(120, 138, 130, 164, 1);
  d.draw_line(120, 124, 110, 142, 1);
  d.draw_line(120, 124, 135, 138, 1);
  d.draw_circle(109, 143, 2, 1);
  d.draw_circle(136, 139, 2, 1);
}

}  // namespace tavek
