#include "story/ending.hpp"

#include "story/scene_pieces.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

constexpr int kLastLevel = 9;
constexpr int kLastWordsSeconds = 4;

// A dark red line grows to the right from the muzzle of the pocket beam on
// the level picture, one pixel a frame, with a bright red point at its head,
// into the machine's core.
void fire_beam(Device& d) {
  for (int x = 76; x <= 191; ++x) {
    d.set_pixel(x - 1, 130, 4);
    d.set_pixel(x, 130, 12);
    d.wait_retrace();
  }
}

// Rings of fire grow from where the beam struck, one a frame.
void blow_up_machine(Device& d) {
  for (int r = 1; r <= 48; ++r) {
    d.draw_circle(200, 120, r + 5, 42);
    d.draw_circle(200, 120, r, 43);
    d.wait_retrace();
  }
}

}  // namespace

void play_ending(Game& game) {
  Device& d = game.device;
  d.load_picture(game.LevelPictures[kLastLevel - 1]);
  draw_story_picture(game, story_picture::kHeroStanding);
  fire_beam(d);
  d.delay_seconds(1.0);
  blow_up_machine(d);
  d.set_text_colour(14);
  d.print_at(22, 1, "TAVEK: I have saved the earth!");
  pause_on_words(game, kLastWordsSeconds);
}

}  // namespace tavek
