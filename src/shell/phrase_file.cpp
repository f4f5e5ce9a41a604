/*
 * Fills PhraseList from index 1 in file order, one read_line call per entry, leaving index 0
 * untouched.
 */
#include "shell/phrase_file.hpp"

#include "game/phrase_lines.hpp"
#include "game/text_file.hpp"
#include "services/game_folder.hpp"

namespace tavek {

void load_phrase_file(Game& game) {
  TextFile file(game.device.folder(), kPhraseFileName, kMaxPhraseFileBytes);
  for (int line = 1; line <= kPhraseLines; ++line) game.PhraseList[line] = file.read_line();
}

}  // namespace tavek
