#pragma once
#include <filesystem>
#include <ostream>

#include "app/options.hpp"
#include "platform/key_script.hpp"

namespace tavek {

// The files a run writes are checked before it starts, so that no one plays
// a whole game to lose its screen or its recording, and so that none of them
// ever replaces a file the game reads: a key script from a bug report may
// name them. Each says what is wrong on `err` and returns false.

// The flags' files: --shot-on-exit, --sound-log, --record and --frames.
bool outputs_can_be_written(const AppOptions& options, const std::filesystem::path& game_dir,
                            std::ostream& err);

// The screens that the key script's `shot` lines write.
bool shots_can_be_written(const KeyScript& script, const std::filesystem::path& game_dir,
                          std::ostream& err);

}  // namespace tavek
