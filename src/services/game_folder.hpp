#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavek {

// The folder that holds the game's data files (its "current directory").
// Names are matched without regard to letter case, as on the system the game
// was made for: "Back.vkd" and "Back.VKD" are one file.
class GameFolder {
 public:
  explicit GameFolder(std::filesystem::path dir) : m_dir(std::move(dir)) {}

  const std::filesystem::path& dir() const { return m_dir; }

  // Where a missing file was looked for, for its error message: the folder
  // as an absolute path.
  std::string searched() const;

  // The existing file whose name matches, preferring the exact spelling and
  // then a regular file. A folder or a FIFO of that name is found too, so
  // that its reader can say what it is rather than "File not found".
  std::optional<std::filesystem::path> find(std::string_view name) const;

  // Where a file of this name is or would be written: the existing file if
  // there is one, otherwise the name as given inside the folder.
  std::filesystem::path path_for(std::string_view name) const;

 private:
  std::filesystem::path m_dir;
};

}  // namespace tavek
