#pragma once
#include "game/game.hpp"

// The disaster of each level, played after the campaign is lost there.
namespace tavek {

void play_car_scene(Game& game);           // level 1
void play_head_shot_scene(Game& game);     // level 2
void play_weight_scene(Game& game);        // level 3
void play_bridge_scene(Game& game);        // level 4
void play_warning_shot_scene(Game& game);  // level 5
void play_pole_scene(Game& game);          // level 6
void play_plea_scene(Game& game);          // level 7
void play_rocket_scene(Game& game);        // level 8
void play_world_ruler_scene(Game& game);   // level 9

}  // namespace tavek
