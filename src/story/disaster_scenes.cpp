#include "story/disaster_scenes.hpp"

#include "story/scene_pieces.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

// The bridge cracks: a band three pixels high runs along the deck, a pixel
// a frame.
void crack_bridge(Device& d) {
  for (int x = 67; x <= 201; ++x) {
    d.set_pixel(x, 165, 47);
    d.set_pixel(x, 164, 44);
    d.set_pixel(x, 163, 47);
    d.wait_retrace();
  }
}

// The plain shot, without the bright point, one pixel further than the
// tracer's line.
void fire_plain_shot(Device& d) {
  for (int x = 41; x <= 112; ++x) {
    d.set_pixel(x, 108, 44);
    d.wait_retrace();
  }
}

// The rocket bursts where its climb ended: two rings grow a pixel a frame.
void explode_rocket(Device& d) {
  for (int r = 1; r <= 20; ++r) {
    d.draw_circle(72, 97, r + 3, 42);
    d.draw_circle(72, 97, r, 43);
    d.wait_retrace();
  }
}

}  // namespace

void play_head_shot_scene(Game& game) {
  scene_start(game, "level2.lev");
  draw_gun(game);
  fire_tracer_shot(game);
  scene_thud(game);
  scene_crash(game, 2, "blam.vkd", "level2.lev");
  draw_hero_body(game);
  scene_say(game, 22, "Ow, My head hurts");
  scene_end(game);
}

void play_weight_scene(Game& game) {
  scene_start(game, "level3.lev");
  draw_hanging_weight(game);
  scene_say(game, 22, "TAVEK: Oh no!");
  scene_thud(game);
  scene_crash(game, 3, "blam.vkd", "level3.lev");
  draw_fallen_weight(game);
  scene_say(game, 22, "TAVEK: This isn't what i had in mind!");
  scene_end(game);
}

void play_bridge_scene(Game& game) {
  scene_start(game, "level4.lev");
  draw_hanging_weight(game);
  scene_say(game, 22, "TAVEK: Where did this come from?");
  scene_thud(game);
  scene_crash(game, 3, "blam.vkd", "level4.lev");
  draw_fallen_weight(game);
  scene_say(game, 22, "TAVEK: It just can't get any worse!!");
  crack_bridge(game.device);
  scene_say(game, 23, "The bridge starts to crack...");
  scene_thud(game);
  scene_end(game);
}

// The warning stays on its row through the shot; the crash takes it away and
// the last words are written on the same row.
void play_warning_shot_scene(Game& game) {
  scene_start(game, "level5.lev");
  draw_gun(game);
  scene_say(game, 22, "TAVEK: Watch where you're pointing that!");
  fire_tracer_shot(game);
  scene_thud(game);
  scene_crash(game, 2, "blam.vkd", "level5.lev");
  draw_hero_body(game);
  scene_say(game, 22, "TAVEK: Er, where did my head go?");
  scene_end(game);
}

// The one disaster without a closing pause: its last words stay only until
// the game-over picture comes.
void play_plea_scene(Game& game) {
  scene_start(game, "level7.lev");
  scene_say(game, 22, "TAVEK: Don't Shoot!");
  draw_gun(game);
  fire_plain_shot(game.device);
  scene_thud(game);
  scene_crash(game, 2, "Blam.vkd", "level7.lev");
  draw_hero_body(game);
  scene_say(game, 22, "TAVEK: Can you believe it? He didn't");
  scene_say(game, 23, "listen!");
}

// The hero is not on this picture: the rocket takes off and bursts.
void play_rocket_scene(Game& game) {
  game.device.set_text_colour(kSceneTextColour);
  game.device.load_picture("level8.lev");
  draw_story_picture(game, story_picture::kRocketTakeOff);
  explode_rocket(game.device);
  scene_thud(game);
  scene_say(game, 22, "TAVEK: I'm never gonna be a pilot!");
  scene_end(game);
}

// The hero's complaint holds until the player presses a key, which only
// moves the scene on.
void play_world_ruler_scene(Game& game) {
  Device& d = game.device;
  scene_start(game, "level9.lev");
  scene_say(game, 22, "TAVEK Ow this hurts");
  pause_on_words(game, 0);
  d.fill_box(100, 90, 140, 164, 4);
  scene_thud(game);
  scene_crash(game, 1.5, "blam.vkd", "level9.lev");
  scene_say(game, 22, "Haha I rule the world! Destroy it!");
  scene_end(game);
}

}  // namespace tavek
