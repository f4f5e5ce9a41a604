#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavek {

// How the frames of a film are named: a file name holding one number field,
// %d or %0Nd (N from 1 to 9: at least N digits, with leading zeros), that
// ends in .png or .vkd, in a folder that exists. %% stands for a percent
// sign. "film/%05d.png" names film/00001.png, film/00002.png and so on. A
// name ending in .png with no number field, "film.png", names a film of one
// file, an animated PNG.
class FramePattern {
 public:
  // The pattern, or nullopt with the reason in `problem`.
  static std::optional<FramePattern> parse(const std::string& text, std::string& problem);

  const std::filesystem::path& folder() const { return m_folder; }
  // Whether the whole film is one file, file_name()'s whatever the number.
  bool one_file() const { return m_one_file; }
  // The file name of frame `number`, without its folder.
  std::string file_name(int number) const;
  // Whether some frame's file name is `name`, compared without regard to
  // letter case, as the game matches the names of its own files.
  bool names(std::string_view name) const;

 private:
  std::filesystem::path m_folder;
  std::string m_before;  // the file name before the number field, %% undone
  std::string m_after;   // and after it
  int m_digits = 0;      // the fewest digits a number is written with
  bool m_one_file = false;
};

}  // namespace tavek
