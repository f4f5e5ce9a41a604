#include "rounds/type_phrase.hpp"

#include <algorithm>

#include "rounds/character_classes.hpp"

namespace tavek {
namespace {

struct Entry {
  int limit = 2;
  int row = 1;
  int column_offset = 0;
  int g = 1;                   // the position the next key lands on
  std::string held_last;       // the character shown at position limit - 1
  bool may_clear_last = true;  // Backspace may still clear position limit - 1
};

void echo(Game& game, const Entry& entry, int position, std::string_view text) {
  game.device.print_at(entry.row, entry.column_offset + position, text);
}

void beep_if_on(Game& game, double frequency_hz) {
  if (game.sound_on()) game.device.beep(frequency_hz, 1);
}

// One key that is not Enter, already stored in cell g.
void take_key(Game& game, Entry& entry, const Key& key) {
  const int last = entry.limit - 1;
  if (key[0] == kBackspace && entry.g == last && entry.may_clear_last) {
    // The last position: the first Backspace clears it where it stands.
    beep_if_on(game, 200);
    game.RoundPhrase[entry.g] = "";
    entry.held_last.clear();
    echo(game, entry, entry.g, " ");
    entry.may_clear_last = false;
  } else if (key[0] == kBackspace && entry.g > 1) {
    beep_if_on(game, 200);
    echo(game, entry, entry.g - 1, " ");
    --entry.g;
  } else if (is_one_of(key, kTypedCharacters)) {
    echo(game, entry, entry.g, key);
    if (entry.g == last) entry.held_last = key;
    beep_if_on(game, 500);
    entry.may_clear_last = true;
    ++entry.g;
  } else {
    // Refused keys show nothing; the next key overwrites the cell.
    entry.may_clear_last = true;
  }
}

// Enter at position g. At the last position the cell held the Enter key (and
// maybe refused keys before it), so it gets back the character shown there.
void finish_entry(Game& game, const Entry& entry) {
  const int last = entry.limit - 1;
  if (entry.g == last) game.RoundPhrase[entry.g] = entry.held_last;
  if (entry.g == last && !game.RoundPhrase[last].empty()) {
    game.RoundPhrase[entry.limit] = kEndMarker;
  } else {
    game.RoundPhrase[entry.g] = kEndMarker;
  }
}

}  // namespace

void type_phrase(Game& game, int limit, int row, int column_offset) {
  Entry entry;
  entry.limit = std::clamp(limit, 2, kMaxPhraseLength + 1);
  entry.row = row;
  entry.column_offset = column_offset;
  game.RoundPhrase[entry.limit - 1] = "";
  const AwaitedInput words(game.device, Awaited::kWords);
  for (;;) {
    // Once the last position is reached, further keys land on it again.
    if (entry.g == entry.limit) entry.g = entry.limit - 1;
    const Key key = game.device.wait_key();
    game.RoundPhrase[entry.g] = key;
    if (key[0] == kEnter) break;
    take_key(game, entry, key);
  }
  finish_entry(game, entry);
}

}  // namespace tavek
