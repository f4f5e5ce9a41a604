#pragma once
#include <cstdint>
#include <string>

namespace tavek::soak {

// A key script a random player would type: `keys` keys drawn from a
// weighted table (letters most of all, as a guesser presses them, then
// Enter, the arrows, digits, blanks and Backspace, and now and then Esc),
// headed by the game's seed and a time of day, all made from `seed`. The
// same seed always makes the same script, so a run is replayed from it.
std::string random_player_script(std::uint64_t seed, int keys);

}  // namespace tavek::soak
