/*
 * Fills and reads RoundPhrase, whose cells count from 1. The length is not stored: readers look
 * for kEndMarker.
 */
#include "rounds/round_phrase.hpp"

#include <algorithm>
#include <cmath>

namespace tavek {

void load_round_phrase(Game& game, std::string_view text) {
  const int n = std::min<int>(static_cast<int>(text.size()), kMaxPhraseLength);
  for (int i = 1; i <= n; ++i) game.RoundPhrase[i] = std::string(1, text[i - 1]);
  // Empty text puts the marker in cell 1, which reads back as length 0.
  game.RoundPhrase[n + 1] = kEndMarker;
}

void pick_phrase(Game& game, int count, int first) {
  const float u = game.device.random_unit();
  // With first 11 and count 5, a draw of 0.5 gives floor(2.5) = 2, so k is 13.
  const int k = first + static_cast<int>(std::floor(static_cast<double>(u) * count));
  load_round_phrase(game, game.PhraseList.at(k));
}

int round_phrase_length(const Game& game) {
  for (int cell = 1; cell <= kMaxPhraseLength + 1; ++cell) {
    if (game.RoundPhrase[cell] == kEndMarker) return cell - 1;
  }
  return 0;
}

std::string round_phrase_text(const Game& game, int max_cells) {
  std::string text;
  const int last = std::min(max_cells, kMaxPhraseLength + 1);
  for (int cell = 1; cell <= last && game.RoundPhrase[cell] != kEndMarker; ++cell) {
    text += game.RoundPhrase[cell];
  }
  return text;
}

}  // namespace tavek
