#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/regular_file.hpp"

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

// The longest line a text file gives, far more than the screen can show (40
// columns by 24 rows). The rest of a longer line is read past and dropped, so
// a file without line ends costs no more memory than this.
inline constexpr std::size_t kMaxTextLineBytes = 4096;

// A text file read line by line, as the game's sequential input reads it:
// only the lines asked for are read, however long the file is. Lines end in
// CR LF or LF alone; the last line may lack its end.
class TextFile {
 public:
  // Throws "File not found" when the folder has no such file, and "Bad file
  // mode" when it cannot be opened or is no regular file, with the reason,
  // or when it is larger than `max_bytes`: by its size alone, before any of
  // it is read.
  TextFile(const GameFolder& folder, std::string_view name,
           std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

  // The next whole line; throws "Input past end of file" after the last, and
  // "Bad file mode" with the reason when the file cannot be read.
  std::string read_line();

  // Whether the file holds nothing after the lines read so far. It reads no
  // further line to tell.
  bool at_end();

 private:
  // The next byte, or -1 at the end of the file.
  int next_byte();
  void fill_buffer();

  std::string m_name;
  RegularFile m_file;
  std::vector<char> m_buffer;
  std::size_t m_at = 0;
  std::size_t m_end = 0;
  bool m_ended = false;
  int m_lines_read = 0;
};

// Splits file contents into lines (CR LF or LF; no empty line after a final
// line end).
std::vector<std::string> split_lines(std::string_view contents);

// The whole file, or nullopt if it cannot be read or is no regular file.
std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path);

// The file's first `max_bytes` bytes (all of a shorter file), or nullopt if it
// cannot be read or is no regular file; `error`, if given, then says why.
std::optional<std::vector<std::uint8_t>> read_file_start(const std::filesystem::path& path,
                                                         std::size_t max_bytes,
                                                         std::string* error = nullptr);

}  // namespace tavek
