#pragma once
#include "game/game.hpp"
#include "rounds/round_outcome.hpp"

namespace tavek {

// The parts of a round that the untimed and the timed round share.

// Start steps up to the tries line: RoundStatus 0, the phrase length, the
// reset, the empty frame, then the dashes and the two labels. Returns false,
// with RoundStatus 2 and nothing else drawn, when nothing is hidden.
bool set_up_round(Game& game, const RoundRows& rows);

// Shows the characters that are visible from the start and counts the rest.
void reveal_shown_characters(Game& game, const RoundRows& rows);

// Judges one letter key: uncovers it, or costs a try. Returns true when the
// letter decided the round, after its result box has been closed.
bool judge_letter(Game& game, const Key& key, const RoundRows& rows);

// One key of a round: Esc leaves it (RoundStatus 3), a letter is judged, any
// other key is ignored. Returns true when the round is over.
bool take_round_key(Game& game, const Key& key, const RoundRows& rows);

}  // namespace tavek
