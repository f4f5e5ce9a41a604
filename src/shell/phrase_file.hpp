#pragma once
#include "game/game.hpp"

namespace tavek {

// Lines 1 to 401 of "Text.VKD" into PhraseList, each whole: leading blanks,
// commas and quotes are part of the text. Later lines are never read. A file
// of fewer lines stops the game with "Input past end of file".
void load_phrase_file(Game& game);

}  // namespace tavek
