#pragma once
#include "game/game.hpp"

namespace tavek {

// The small box in the middle of the screen in which a decided round says
// how it went, emptied, with the text cursor on its first cell in white.
// What a lost story round says next ("Try Again") goes in the same box.
void open_result_box(Device& d);

// The small box that says "You " and RoundResult, with its sound; returns
// when the player has pressed a key, which is thrown away.
void show_round_result(Game& game);

}  // namespace tavek
