#include "story/level_scenes.hpp"

#include <array>

#include "story/disaster_scenes.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

// The envelope, a white letter with its flap drawn in dark grey, in the
// 17 x 11 block whose top left corner is (x, y).
void draw_envelope(Device& d, int x, int y) {
  d.draw_box(x, y, x + 16, y + 10, 8);
  d.fill_box(x + 1, y + 1, x + 15, y + 9, 15);
  d.draw_line(x + 16, y, x + 8, y + 10, 8);
  d.draw_line(x, y, x + 8, y + 10, 8);
}

// The hero on the level picture, with the envelope on the ground beside him.
// The ground under the envelope is kept so that the envelope can leave.
void play_envelope_on_ground(Game& game) {
  Device& d = game.device;
  draw_hero_head(game);
  draw_hero_body(game);
  d.grab_sprite(186, 150, 202, 160, game.EnvelopeBackdrop);
  draw_envelope(d, 186, 150);
}

// The envelope jumps into the hero's right hand. XOR on a black block puts
// back exactly the ground that was kept.
void play_envelope_to_hand(Game& game) {
  Device& d = game.device;
  d.fill_box(186, 150, 202, 160, 0);
  d.put_sprite(186, 150, game.EnvelopeBackdrop, PixelAction::Xor);
  draw_envelope(d, 136, 135);
}

using Scene = void (*)(Game&);

// Scenes 1 to 11: the two openings, then the disasters of levels 1 to 9.
constexpr std::array<Scene, 11> kScenes = {
    play_envelope_on_ground, play_envelope_to_hand, play_car_scene,          play_head_shot_scene,
    play_weight_scene,       play_bridge_scene,     play_warning_shot_scene, play_pole_scene,
    play_plea_scene,         play_rocket_scene,     play_world_ruler_scene,
};

}  // namespace

void play_level_scene(Game& game, int number) {
  if (number < 1 || number > static_cast<int>(kScenes.size())) return;
  kScenes[static_cast<std::size_t>(number - 1)](game);
}

}  // namespace tavek
