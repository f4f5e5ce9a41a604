#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/options.hpp"
#include "formats/whole_file.hpp"
#include "platform/key_script.hpp"

namespace tavek {

// The most screens a key script may write: files of its own (a name shot
// again is one file) and bytes in all, each shot counted at the largest a
// screen of its kind can be. A bug report's script writes a few dozen; a
// script past either is refused before the run, so that no script fills a
// disk.
inline constexpr std::size_t kMaxShotFiles = 10'000;
inline constexpr std::uint64_t kMaxShotBytes = std::uint64_t{1} << 30;

// Where each of a run's files goes, in folders held open since they were
// checked (formats/whole_file.hpp).
struct RunOutputs {
  std::optional<OutputPlace> shot_on_exit;
  std::optional<OutputPlace> sound_log;
  std::optional<OutputPlace> record;
  std::optional<OutputPlace> sound_wav;
  // The place of each of the key script's shot files, in its order.
  std::vector<OutputPlace> shots;
  // The folder of the film's frames and their frames.txt, or of its one
  // animated PNG.
  std::shared_ptr<const HeldFolder> film_folder;
};

// The files a run writes are checked before it starts, so that no one plays
// a whole game to lose its screen or its recording, and so that none of them
// ever replaces a file the game reads: a key script from a bug report may
// name them. `game_dirs` are the folders the game may play in (the run's own,
// the player's, the installed data's), and any folder that holds the
// installed data's marker is installed data too; none of their game files is
// ever an output. The flags' files (--shot-on-exit, --sound-log, --record
// and --frames with its frames.txt) and the key script's `shot` lines are
// checked together: an output that names another output or the key script
// is refused, and so is one whose folder cannot be written, and a script
// that would write more screens than kMaxShotFiles or kMaxShotBytes allow. A
// `shot` that names a file already there (a FIFO too) is refused unless
// --replace-shots allows it. Each output's folder is opened once, and the
// checks are made of the folder so opened: the files are written into it
// later whatever is put at its name meanwhile. A device or a FIFO named
// itself (/dev/stdout) is written into as it stands, and its folder is not
// asked. Each problem is said on `err` (the script's line named for a shot)
// and the result is nothing.
std::optional<RunOutputs> check_run_outputs(const AppOptions& options, const KeyScript& script,
                                            const std::vector<std::filesystem::path>& game_dirs,
                                            std::ostream& err);

}  // namespace tavek
