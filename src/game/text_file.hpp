#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "formats/regular_file.hpp"
#include "services/game_folder.hpp"

namespace tavek {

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

}  // namespace tavek
