#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tavek {

// Whether a file is read at the end of a link that stands at its name, or
// refused ("it is a link"): a reader that writes what it read where others
// may read it must not be pointed at someone else's private file.
enum class Links { Follow, Refuse };

// A file from outside the program (a data file, a key script, the settings
// file) opened for reading as the game's readers open one: only a regular
// file is opened, so a folder, a FIFO or a device of the same name is an error
// with its reason rather than a hang or an endless read.
class RegularFile {
 public:
  explicit RegularFile(const std::filesystem::path& path, Links links = Links::Follow);
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool is_open() const { return m_fd >= 0; }
  // Nothing of that name is there (and nothing else went wrong).
  bool missing() const { return m_missing; }
  // Why the file could not be opened or read, for a message: "it is a
  // folder", "Permission denied", "the disk is full".
  const std::string& error() const { return m_error; }
  // The size the file had when it was opened.
  std::size_t size() const { return m_size; }

  // Reads up to `count` bytes into `into`: how many it read, 0 at the end of
  // the file, or nullopt on a read error (error() then says why).
  std::optional<std::size_t> read(char* into, std::size_t count);

 private:
  int m_fd = -1;
  bool m_missing = false;
  std::size_t m_size = 0;
  std::string m_error;
};

// The whole of a regular file of at most `max_bytes`, or nullopt with the
// reason in `error`: not there ("there is no such file"), not a regular file,
// longer than `max_bytes`, or unreadable. `missing` tells the first case apart
// for readers to which a missing file is no error.
std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_bytes, std::string& error,
                                             bool* missing = nullptr, Links links = Links::Follow);

// The system's reason for an error number, in the words a player knows for
// the common cases of a full disk.
std::string describe_error(int error_number);

}  // namespace tavek
