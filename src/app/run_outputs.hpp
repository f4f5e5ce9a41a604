#pragma once
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/options.hpp"
#include "platform/key_script.hpp"

namespace tavek {

// The files a run writes are checked before it starts, so that no one plays
// a whole game to lose its screen or its recording, and so that none of them
// ever replaces a file the game reads: a key script from a bug report may
// name them. `game_dirs` are the folders the game may play in (the run's own,
// the player's, the installed data's); none of their game files is ever an
// output. The flags' files (--shot-on-exit, --sound-log, --record and
// --frames with its frames.txt) and the key script's `shot` lines are checked
// together: an output that names another output or the key script is
// refused, and so is one whose folder cannot be written. A `shot` that names
// a file already there is refused unless --replace-shots allows it. Each
// problem is said on `err` (the script's line named for a shot) and the
// result is false.
bool outputs_can_be_written(const AppOptions& options, const KeyScript& script,
                            const std::vector<std::filesystem::path>& game_dirs, std::ostream& err);

}  // namespace tavek
