/*
 * Tells whether writing a file would overwrite one the game depends on, and names that file. Two
 * tests are combined: a name test, which holds only inside the game folder, and an identity test,
 * which catches links from anywhere. game_file_at and pattern_game_file turn paths into identities
 * and hand over to the _in variants, which also serve callers that already hold a folder open.
 * Apart from the fixed list of names, answers are looked up on disk at each call.
 */
#include "app/game_files.hpp"

#include <algorithm>
#include <system_error>

#include "app/app_places.hpp"
#include "game/phrase_lines.hpp"
#include "game/picture_files.hpp"
#include "services/game_folder.hpp"
#include "system/files.hpp"
#include "text/ascii.hpp"
#include "training/score_file.hpp"

namespace tavek {
namespace {

namespace fs = std::filesystem;

using FileId = os::FileIdentity;

// What `path` is, after every link; nothing when there is nothing there.
std::optional<FileId> id_of(const fs::path& path) { return os::identity_of(path); }

// The game file that the file `id` is, if any.
std::optional<std::string> game_file_with_id(const FileId& id, const fs::path& game_dir) {
  const GameFolder folder(game_dir);
  for (const std::string& name : game_file_names()) {
    const std::optional<fs::path> found = folder.find(name);
    if (found && id_of(*found) == id) return name;
  }
  if (os::program_identity() == id) return "tavek";
  return std::nullopt;
}

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<std::string>& game_file_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list = {kPhraseFileName, kScoreFileName, kScoreLockName,
                                     kInstalledDataMarker, kCopiesFileName};
    list.insert(list.end(), kGamePictures.begin(), kGamePictures.end());
    return list;
  }();
  return names;
}

// A listed file comes back in the list's own spelling, whatever case was asked for; a kept record
// comes back as the caller spelt it.
std::optional<std::string> game_file_named(std::string_view name) {
  const std::string lowered = lower_case(name);
  for (const std::string& game_name : game_file_names()) {
    if (lower_case(game_name) == lowered) return game_name;
  }
  // A record kept beside the table until the table can take it.
  if (lowered.rfind(lower_case(kScoreKeptPrefix), 0) == 0) return std::string(name);
  return std::nullopt;
}

std::optional<std::string> game_file_in(const FileId& folder, std::string_view name,
                                        const std::optional<FileId>& file,
                                        const fs::path& game_dir) {
  // The name test needs no existing file, so it also protects a game file not yet created, such as
  // a score file before the first save. If `game_dir` cannot be identified, the comparison is
  // false.
  if (folder == id_of(game_dir)) {
    if (std::optional<std::string> game_file = game_file_named(name)) return game_file;
  }
  if (file) return game_file_with_id(*file, game_dir);
  return std::nullopt;
}

std::optional<std::string> game_file_at(const fs::path& path, const fs::path& game_dir) {
  // A bare name such as "shot.png" has no parent path; its folder is the working one.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::optional<FileId> folder_id = id_of(folder);
  if (folder_id) return game_file_in(*folder_id, path.filename().string(), id_of(path), game_dir);
  if (const std::optional<FileId> id = id_of(path)) return game_file_with_id(*id, game_dir);
  return std::nullopt;
}

// Works in two passes: the first asks about the known names, present or not, and the second looks
// at what is already in the folder, where an innocent name may be a link to a game file.
std::optional<std::string> pattern_game_file_in(int folder_fd, const FileId& folder,
                                                const fs::path& listed,
                                                const std::function<bool(std::string_view)>& writes,
                                                const fs::path& game_dir) {
  if (folder == id_of(game_dir)) {
    for (const std::string& name : game_file_names()) {
      if (writes(lower_case(name))) return name;
    }
  }
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(listed, error)) {
    const fs::path name = entry.path().filename();
    if (!writes(name.string())) continue;
    // With no held folder, the entry needs its full listed path. With one, the bare name is looked
    // up through the descriptor, so renaming the folder cannot lead the check elsewhere.
    const fs::path in_folder = folder_fd == os::kWorkingFolder ? entry.path() : name;
    if (std::optional<std::string> game_file =
            game_file_in(folder, name.string(), os::identity_in(folder_fd, in_folder), game_dir)) {
      return game_file;
    }
  }
  return std::nullopt;
}

std::optional<std::string> pattern_game_file(const fs::path& folder,
                                             const std::function<bool(std::string_view)>& writes,
                                             const fs::path& game_dir) {
  const std::optional<FileId> folder_id = id_of(folder);
  if (!folder_id) return std::nullopt;
  return pattern_game_file_in(os::kWorkingFolder, *folder_id, folder, writes, game_dir);
}

}  // namespace tavek
