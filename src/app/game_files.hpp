#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/files.hpp"

namespace tavek {

// The files that the game reads from its folder, by the names it reads them
// with (each matched without regard to case): the phrase file, the score
// file and its lock, every picture, the installed data's marker and the
// record of a player's folder's copies.
const std::vector<std::string>& game_file_names();

// The game file that writing `path` would replace, if any: `path` names one
// of the game files in `game_dir` (in any letter case, the folder reached by
// any way), or it is a link or a hard link to one, or it is the program
// itself. Files the run writes (screens, recordings, sound logs) must never
// be one, since a key script from a bug report may name them.
//
// A flag that writes many files from a pattern checks each name it would
// write; `pattern_game_file` below checks them all at once, before the run.
std::optional<std::string> game_file_at(const std::filesystem::path& path,
                                        const std::filesystem::path& game_dir);

// The same for the file `name` in a folder known by its identity (one held
// open, whatever its name now leads to), `file` being the identity of what
// stands at `name` after any links, if anything does.
std::optional<std::string> game_file_in(const os::FileIdentity& folder, std::string_view name,
                                        const std::optional<os::FileIdentity>& file,
                                        const std::filesystem::path& game_dir);

// The game file that `name` names, in any letter case, if any.
std::optional<std::string> game_file_named(std::string_view name);

// The game file that some file written from a pattern would replace, if any.
// `folder` is where the pattern's files go and `writes` says whether the
// pattern makes a given file name, compared without regard to letter case
// (the game reads its files in any case). It is asked about the name of
// every game file, in lower case, and about every file already in `folder`,
// which may be a link to a game file.
std::optional<std::string> pattern_game_file(const std::filesystem::path& folder,
                                             const std::function<bool(std::string_view)>& writes,
                                             const std::filesystem::path& game_dir);

// The same for the folder held open as `folder_fd` (os::kWorkingFolder: none),
// known by its identity `folder`, whose files are listed at the path `listed`.
// Each file listed is known by what stands at its name in the held folder.
std::optional<std::string> pattern_game_file_in(int folder_fd, const os::FileIdentity& folder,
                                                const std::filesystem::path& listed,
                                                const std::function<bool(std::string_view)>& writes,
                                                const std::filesystem::path& game_dir);

}  // namespace tavek
