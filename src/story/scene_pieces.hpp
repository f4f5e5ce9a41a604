#pragma once
#include <string_view>

#include "game/game.hpp"

// The pieces the disaster scenes are built from.
namespace tavek {

// Every line of the scenes is written in yellow.
inline constexpr int kSceneTextColour = 14;

// The scene's text colour, its level picture, and the hero standing on it.
void scene_start(Game& game, std::string_view level_picture);

// A line of text from column 1 of `row`, followed by a line break.
void scene_say(Game& game, int row, std::string_view text);

// The low thump of something hitting the hero.
void scene_thud(Game& game);

// After `wait_s` the crash picture fills the screen for two seconds; then the
// level picture returns, without the hero.
void scene_crash(Game& game, double wait_s, std::string_view crash_picture,
                 std::string_view level_picture);

// Waits `seconds`, or only for a key when `seconds` is 0, and ends early on a
// key. The key that ends such a pause is taken: it was pressed to hurry the
// pause, and left in the buffer it would also cut the next pause short and
// reach whatever reads keys after it (the main menu, a story page). The DOS
// game left it there; docs/HACKING.md lists this among the game's deliberate
// changes of behaviour.
void pause_for_key(Game& game, int seconds);

// A pause on words just written, as pause_for_key, that only a key pressed
// while they stand ends: keys typed before it began (during an animation, a
// crash picture, a busy wait) are thrown away, and so is a key in its first
// quarter second, which came faster than anyone reads. The pause still lasts
// `seconds` from its start. The DOS game let such keys cut the words short
// unseen; docs/HACKING.md lists this among the deliberate changes.
void pause_on_words(Game& game, int seconds);

// The closing pause: four seconds, or until a key is pressed while the last
// words stand.
void scene_end(Game& game);

// A barrel at the left edge of the screen, aimed at the hero's head.
void draw_gun(Game& game);

// The shot from the barrel into the hero's head, a frame a pixel, with a
// bright point at its head.
void fire_tracer_shot(Game& game);

// A block on a rope, just above the hero's head.
void draw_hanging_weight(Game& game);

// The block on its longer rope over the hero, with one limb and its hand
// sticking out below.
void draw_fallen_weight(Game& game);

}  // namespace tavek
