#include "story/disaster_scenes.hpp"
#include "story/scene_pieces.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

constexpr double kHornHz = 300;
constexpr double kHornTicks = 8;
constexpr double kSecondHornHz = 350;
constexpr double kSecondHornTicks = 16;
constexpr double kBetweenHornsSeconds = 0.5;

// Flattened by the car: a wide flat face on the road. The face is filled
// in the outline's blue, blackened again from inside a second, rounder ring,
// and the outline is drawn once more over that ring's edge.
void draw_flattened_hero(Device& d) {
  constexpr double kOuterAspect = 10.0 / 17.0;
  constexpr double kInnerAspect = 11.0 / 17.0;
  d.draw_circle(120, 130, 18, 1, kOuterAspect);
  d.flood_fill(120, 130, 1);
  d.draw_circle(120, 130, 17, 0, kInnerAspect);
  d.flood_fill(120, 120, 0);
  d.draw_circle(120, 130, 18, 1, kOuterAspect);
  d.draw_line(110, 125, 113, 125, 1);
  d.draw_line(125, 125, 128, 125, 1);
  d.draw_line(124, 130, 126, 130, 1);
  d.draw_line(112, 130, 113, 130, 1);
  d.set_pixel(120, 132, 1);
  d.draw_line(112, 136, 128, 136, 1);
}

// The pole comes up out of the ground under the hero, a pixel a frame, and
// stops just under his head.
void raise_pole(Device& d) {
  for (int k = 41; k <= 89; ++k) {
    d.set_pixel(120, 200 - k, 28);
    d.wait_retrace();
  }
}

// The hero's head on top of the pole, which stands where his trunk was; his
// arms lie flat on the ground to both sides and his legs bend out halfway up.
void draw_hero_on_pole(Game& game) {
  Device& d = game.device;
  d.draw_circle(120, 100, 12, 0);
  d.flood_fill(120, 100, 0);
  d.draw_circle(120, 100, 12, 1);
  draw_hero_face(game);
  d.draw_line(120, 160, 120, 111, 28);
  d.draw_line(140, 160, 180, 160, 1);
  d.draw_circle(181, 160, 2, 1);
  d.draw_line(110, 160, 70, 160, 1);
  d.draw_circle(69, 160, 2, 1);
  d.draw_line(130, 140, 150, 135, 1);
  d.draw_line(150, 135, 160, 145, 1);
  d.draw_line(110, 140, 90, 135, 1);
  d.draw_line(90, 135, 70, 145, 1);
}

}  // namespace

// The car sounds its horn twice; with the sound off the pause between the
// horns is kept.
void play_car_scene(Game& game) {
  Device& d = game.device;
  scene_start(game, "level1.lev");
  scene_say(game, 22, "Honk, Honk");
  if (game.sound_on()) d.beep(kHornHz, kHornTicks);
  d.delay_seconds(kBetweenHornsSeconds);
  if (game.sound_on()) d.beep(kSecondHornHz, kSecondHornTicks);
  scene_say(game, 23, "Our hero does not see the car...");
  scene_crash(game, 3, "blam.vkd", "level1.lev");
  draw_flattened_hero(d);
  scene_say(game, 22, "Tavek:Look both ways before you");
  scene_say(game, 23, "  cross the street.");
  scene_end(game);
}

void play_pole_scene(Game& game) {
  scene_start(game, "level6.lev");
  scene_say(game, 22, "TAVEK: What's happening?");
  raise_pole(game.device);
  scene_thud(game);
  scene_crash(game, 2, "Blam.vkd", "Level6.lev");
  draw_hero_on_pole(game);
  scene_say(game, 22, "TAVEK: This isn't the best position to");
  scene_say(game, 23, "be in.");
  scene_end(game);
}

}  // namespace tavek
