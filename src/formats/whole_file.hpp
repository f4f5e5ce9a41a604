#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "system/files.hpp"

namespace tavek {

// How many random letters and digits follow a new file's prefix.
inline constexpr std::size_t kFreshNameSuffixLength = 6;

// How `replace_whole_file` makes the new file.
struct WholeFileWriting {
  // The new file's name beside the one it replaces: this and
  // kFreshNameSuffixLength random letters and digits. Empty: a dot, the file's own name and a dot,
  // so that the new file is hidden.
  std::string fresh_prefix;
  // The new file's permissions. Unset: those of the file it replaces, or
  // `new_file_permissions` (less the umask) where there is none.
  std::optional<mode_t> permissions;
  mode_t new_file_permissions = 0666;
  // The new file's group. Unset: that of the file it replaces, so that a
  // folder a group shares stays the group's whoever saved last; where the
  // writer is no member of that group the file keeps the writer's own.
  std::optional<std::uint32_t> group;
  // Flushes the new file before the rename and the folder after it, so that
  // the new contents outlive a crash of the whole system too.
  bool durable = false;
  // How long the rename is tried again while another program has the file
  // open and does not share it (only Windows refuses so). It waits on the
  // real clock, for that other program, never on the game's.
  std::chrono::milliseconds sharing_wait{0};
  // Called once when that wait has lasted `sharing_tell_after`, so that the
  // player learns why the game stands still.
  std::function<void()> sharing_told;
  std::chrono::milliseconds sharing_tell_after{1000};
  // Set when the write failed because another program kept the file open
  // for all of `sharing_wait`.
  bool* held_by_another_program = nullptr;
  // Asked once the new file is written and flushed, just before the rename:
  // false stops the write there (the new file removed), with `why` said.
  std::function<bool(std::string& why)> ready_to_replace;
  // Leaves a file that stands at the name alone: the new file is put there
  // only while nothing is, and otherwise the write fails with EEXIST.
  bool keep_existing = false;
  // Where a failed flush of the folder goes, once the rename took: the file
  // then holds the new contents, so that is a warning and not a failed write.
  // Null: it fails the write.
  std::string* folder_flush_warning = nullptr;
  // Flushes a file or a folder to disk as fsync does; tests put a slow or a
  // failing one in its place.
  std::function<int(int fd)> flush = os::flush_to_disk;
  // The held folder (os::open_held_folder) that `path` is a name in, so
  // that the file goes into that very folder; os::kWorkingFolder: `path` is
  // a path as any other.
  int folder = os::kWorkingFolder;
};

// Writes the new file's contents into `fd`. Returns false on failure, with
// `why` said, or left empty when errno tells it.
using FillNewFile = std::function<bool(int fd, std::string& why)>;

// Replaces `path` whole, or not at all: `fill` writes a new file with a
// unique name beside it, created exclusively (so nothing already standing
// there, a planted link included, is ever written through), and that file is
// renamed over `path`. A write that fails part-way leaves the old file as it
// was, or no file, and never an empty or a half one. Returns false with the
// step that failed and its reason ("creating: Permission denied", "writing:
// the disk is full (No space left on device)").
bool replace_whole_file(const std::filesystem::path& path, const FillNewFile& fill,
                        const WholeFileWriting& how, std::string& error);

// Creates a new file in `dir` for writing whose name is `prefix` and
// kFreshNameSuffixLength random letters and digits, exclusively and never
// through a link, with `mode` less the umask; `made` is its path. Returns
// -1 with errno set.
int create_unique_file(const std::filesystem::path& dir, const std::string& prefix, mode_t mode,
                       std::filesystem::path& made);

// Writes `bytes` into a new file in `dir` whose name is `prefix` and
// kFreshNameSuffixLength random letters and digits, created exclusively, with
// the permissions and group of `how` and flushed if it asks; the file stays,
// and `made` is its path. Returns false with the step that failed, and no
// file left.
bool write_unique_file(const std::filesystem::path& dir, const std::string& prefix,
                       std::span<const std::uint8_t> bytes, const WholeFileWriting& how,
                       std::filesystem::path& made, std::string& error);

// Writes some bytes to an open file as the system's write does: the number written, or
// -1 with errno set. Tests put one that fails in its place.
using WriteBytes = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// Writes every byte through `write_bytes`, going on after short writes.
// Returns false with errno set.
bool write_all_bytes(int fd, std::span<const std::uint8_t> bytes,
                     const WriteBytes& write_bytes = os::write_some);

// Whether a file a run writes may take the place of one already there.
enum class ExistingFile { Replace, Keep };

// The files a run writes (screens, recordings, logs), replaced whole as
// above. A device or a FIFO (/dev/stdout, /dev/null), or a link to one, is
// written into as it is. A link to anything else is never written through:
// the link itself is replaced. With ExistingFile::Keep nothing that stands at
// the name is replaced, a link included, and the write fails ("it is there
// already"). Returns false with a reason that names the file.
bool write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error, ExistingFile existing = ExistingFile::Replace);

bool write_whole_file(const std::filesystem::path& path, const std::string& text,
                      std::string& error, ExistingFile existing = ExistingFile::Replace);

// The same for a file too large to be held at once: `fill` writes it, piece
// by piece, into the new file (or into the device or FIFO at the name).
bool write_whole_file(const std::filesystem::path& path, const FillNewFile& fill,
                      std::string& error, ExistingFile existing = ExistingFile::Replace);

// A folder that a run's files go into, opened once when the run's files are
// checked and held until the last is written, so that they go into the
// folder that was checked, whatever is put at its name meanwhile.
class HeldFolder {
 public:
  // The folder at `path`; null, with errno set, when it cannot be opened.
  static std::shared_ptr<const HeldFolder> open(const std::filesystem::path& path);
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder();

  int fd() const { return m_fd; }

 private:
  explicit HeldFolder(int fd) : m_fd(fd) {}
  int m_fd;
};

// Where a run's file goes: a name in a held folder, or (with no folder) a
// path as any other. `shown` is the file as the run named it, for messages.
struct OutputPlace {
  std::shared_ptr<const HeldFolder> folder;
  std::filesystem::path name;
  std::filesystem::path shown;
};

// As write_whole_file above, into the place's folder.
bool write_whole_file(const OutputPlace& place, std::span<const std::uint8_t> bytes,
                      std::string& error, ExistingFile existing = ExistingFile::Replace);
bool write_whole_file(const OutputPlace& place, const FillNewFile& fill, std::string& error,
                      ExistingFile existing = ExistingFile::Replace);

// A file that grows while the run goes on (the film's list of frames),
// created as a new file in the place's folder and put in place of whatever
// stood at its name (a link there is replaced, never written through).
// Returns the open file to write to, or -1 with the reason in `error`.
int create_replacing_file(const OutputPlace& place, std::string& error);

}  // namespace tavek
