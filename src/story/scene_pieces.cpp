/*
 * Gives the disaster scenes their shared steps: the opening picture with the hero, text, sounds,
 * crash pictures, props and pauses. The steps draw straight onto the screen and keep no state of
 * their own, so a scene's result rests on the order of its calls. Loading a picture replaces what
 * was drawn before it, so props have to be drawn after it.
 */
#include "story/scene_pieces.hpp"

#include "services/clock_watch.hpp"
#include "story/story_pictures.hpp"

namespace tavek {
namespace {

constexpr double kThudHz = 50;
constexpr double kThudTicks = 15;
constexpr double kCrashShownSeconds = 2;
constexpr int kEndPauseSeconds = 4;
// Faster than anyone reads a line: a key this soon after the words came was
// meant for what came before them.
constexpr double kFirstGlanceSeconds = 0.25;

}  // namespace

void scene_start(Game& game, std::string_view level_picture) {
  game.device.set_text_colour(kSceneTextColour);
  game.device.load_picture(level_picture);
  draw_story_picture(game, story_picture::kHeroStanding);
}

void scene_say(Game& game, int row, std::string_view text) { game.device.print_at(row, 1, text); }

void scene_thud(Game& game) {
  if (game.sound_on()) game.device.beep(kThudHz, kThudTicks);
}

void scene_crash(Game& game, double wait_s, std::string_view crash_picture,
                 std::string_view level_picture) {
  Device& d = game.device;
  d.delay_seconds(wait_s);
  d.load_picture(crash_picture);
  d.delay_seconds(kCrashShownSeconds);
  d.load_picture(level_picture);
}

void pause_for_key(Game& game, int seconds) {
  Device& d = game.device;
  d.sleep_seconds(seconds);
  // A pause that ran out leaves nothing to take, and costs no further look.
  if (!d.key_buffer().empty()) d.poll_key();
}

void pause_on_words(Game& game, int seconds) {
  Device& d = game.device;
  // The watch starts before the first glance, so that quarter second counts towards `seconds`: a
  // pause of 4 leaves 3.75 for the loop below.
  ClockWatch watch(d.clock_seconds());
  while (watch.elapsed(d.clock_seconds()) < kFirstGlanceSeconds) d.idle();
  d.forget_keys_typed_ahead();
  for (;;) {
    d.look_at_keyboard();
    if (!d.key_buffer().empty()) {
      d.poll_key();
      return;
    }
    // The clock is read after the keyboard, so a key pressed at the last moment is still taken.
    // With `seconds` 0 only a key ends the loop.
    if (seconds > 0 && watch.elapsed(d.clock_seconds()) >= seconds) return;
    d.idle();
  }
}

void scene_end(Game& game) { pause_on_words(game, kEndPauseSeconds); }

void draw_gun(Game& game) {
  Device& d = game.device;
  d.fill_box(1, 108, 40, 110, 42);
  d.fill_box(38, 108, 40, 110, 0);
  d.fill_box(1, 111, 2, 112, 0);
}

void fire_tracer_shot(Game& game) {
  Device& d = game.device;
  // Each step paints over the bright pixel of the one before, as its x + 1 is the next step's x.
  for (int x = 41; x <= 111; ++x) {
    d.set_pixel(x, 108, 44);
    d.set_pixel(x + 1, 108, 15);
    d.wait_retrace();
  }
}

void draw_hanging_weight(Game& game) {
  Device& d = game.device;
  d.draw_line(120, 39, 120, 50, 26);
  d.fill_box(90, 49, 150, 89, 22);
}

void draw_fallen_weight(Game& game) {
  Device& d = game.device;
  d.draw_line(120, 39, 120, 109, 26);
  d.fill_box(90, 109, 150, 149, 22);
  d.draw_line(120, 150, 130, 160, 1);
  d.draw_line(130, 160, 150, 160, 1);
  d.draw_circle(151, 160, 2, 1);
}

}  // namespace tavek
