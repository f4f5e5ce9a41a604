#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

// The calls on files that the game makes of the operating system, each with
// a POSIX half (files_posix.cpp) and a Windows half (files_win32.cpp). Files
// are open as C runtime descriptors on both; every call that fails returns
// false or -1 with errno set.
namespace tavek::os {

// Creates `path` for writing, only if nothing of that name is there, and
// never through a link standing there. `mode` less the umask is its
// permissions where files have them.
int create_new_file(const std::filesystem::path& path, mode_t mode);

// Opens `path` for reading as it is, a folder or a device too (whose kind
// `info_of` then tells), without waiting on a FIFO, and sharing it with any
// other program that reads, writes or deletes it.
int open_for_reading(const std::filesystem::path& path);

// Opens an existing `path` for writing, emptied.
int open_for_writing(const std::filesystem::path& path);

// Opens for reading and writing, or creates with `mode`, a file to lock,
// never through a link (ELOOP: a link stands there). `created` says whether
// this call made it. Only a player who may write the file can open it so,
// and so hold its lock.
int open_lock_file(const std::filesystem::path& path, mode_t mode, bool* created = nullptr);

// Opens an existing `path` for reading, never through a link (ELOOP: a link
// stands there) and without waiting on a FIFO.
int open_unfollowed(const std::filesystem::path& path);

// Opens an existing `path` for writing into it as it stands, not emptied (a
// device, a FIFO), and never as the program's controlling terminal, nor
// waiting for a FIFO's reader (ENXIO when it has none).
int open_for_writing_into(const std::filesystem::path& path);

// Opens a folder itself, to flush or to lock.
int open_folder(const std::filesystem::path& path);

// A device is a character device; a block device is a disk or a part of one.
enum class FileKind { regular, folder, fifo, device, block_device, socket, link, other };

struct FileInfo {
  FileKind kind = FileKind::other;
  std::uint64_t size = 0;
  // Where files have them; 0 where they do not.
  mode_t permissions = 0;
  // The group that owns the file, where files have one; 0 where not.
  std::uint32_t group = 0;
};

// What an open file is.
std::optional<FileInfo> info_of(int fd);
// What `path` itself is, a link included, not followed; nothing when there
// is nothing there (errno ENOENT) or it cannot be asked.
std::optional<FileInfo> info_at(const std::filesystem::path& path);
// What stands at the end of any links at `path`.
std::optional<FileInfo> info_followed(const std::filesystem::path& path);
// Whether anything stands at `path`, following links.
bool is_there(const std::filesystem::path& path);

// The same file whatever name reaches it: device and inode, or volume serial
// and file index. Follows links; nothing when there is nothing there.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identity_of(const std::filesystem::path& path);
// The file open as `fd`.
std::optional<FileIdentity> identity_of_open(int fd);
// The file at `path` itself, the link if a link stands there.
std::optional<FileIdentity> identity_at(const std::filesystem::path& path);

// What changes when a file is written or another is put in its place: its
// identity where the system keeps one without opening it (0 where not), its
// size and the time it was last written.
struct FileStamp {
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  std::int64_t written_seconds = 0;
  std::int64_t written_nanoseconds = 0;
};
// Follows links; nothing when there is nothing there.
std::optional<FileStamp> stamp_of(const std::filesystem::path& path);
// The running program's own file.
std::optional<FileIdentity> program_identity();

// `path` with its last name as its folder spells it: the same path where
// names match only in their own case, the stored spelling on Windows, whose
// names match in any.
std::filesystem::path as_stored(const std::filesystem::path& path);

bool set_permissions(int fd, mode_t mode);
// Gives an open file to `group`, which only a member of it may do (false
// with errno EPERM otherwise); nothing to do where files have no group.
bool set_group(int fd, std::uint32_t group);
// Puts the file's contents on the disk.
bool flush_file(int fd);
// The same for an open file or a folder from open_folder, as fsync says it:
// 0, or -1 with errno set.
int flush_to_disk(int fd);
// Makes a rename in `folder` outlive a crash (where the system needs it
// asked; Windows' replace is written through itself).
bool flush_folder(const std::filesystem::path& folder);
// Renames `from` over `to`, replacing it in one step.
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames `from` to `to` only while nothing stands at `to`, in one step, so
// that a file made there meanwhile is never replaced; false with errno
// EEXIST when something is there.
bool rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);
bool remove_file(const std::filesystem::path& path);
// Whether the player could write `path` where it stands (false with errno).
bool may_write(const std::filesystem::path& path);
// Whether the player could make files in the folder `path`.
bool may_write_in_folder(const std::filesystem::path& path);

// Files made in a folder held open: each call names a file in `folder`, a
// descriptor from open_held_folder, and works in that very folder whatever
// becomes of its name meanwhile (a link put in its place, the folder moved),
// so a folder checked once is the one written. kWorkingFolder: `name` is a
// path as the other calls take it.
inline constexpr int kWorkingFolder = -100;
// Opens the folder at `path`, following links, and holds it: on Windows it
// can then be neither moved nor deleted while held.
int open_held_folder(const std::filesystem::path& path);
int create_new_file_in(int folder, const std::filesystem::path& name, mode_t mode);
// Opens an existing device or FIFO for writing into it as it stands, as
// open_for_writing_into, and without waiting for a FIFO's reader: ENXIO when
// it has none.
int open_for_writing_into_in(int folder, const std::filesystem::path& name);
// What stands at `name` itself, a link not followed; and at its end.
std::optional<FileInfo> info_in(int folder, const std::filesystem::path& name);
std::optional<FileInfo> info_followed_in(int folder, const std::filesystem::path& name);
// The identity of what stands at `name` after any links.
std::optional<FileIdentity> identity_in(int folder, const std::filesystem::path& name);
bool replace_file_in(int folder, const std::filesystem::path& from,
                     const std::filesystem::path& to);
bool rename_without_replacing_in(int folder, const std::filesystem::path& from,
                                 const std::filesystem::path& to);
bool remove_file_in(int folder, const std::filesystem::path& name);
// Whether the player could make files in the held folder.
bool may_write_in_held_folder(int folder);
// Flushes the held folder's names to disk, as flush_folder.
bool flush_held_folder(int folder);
// Lets go of a held folder.
void close_held_folder(int folder);

// Takes the exclusive lock of an open file at once, or fails with
// EWOULDBLOCK while another holder has it.
bool try_lock_exclusive(int fd);

// The same for a file open for writing, as a lock that only a program which
// may write the file can hold: one that may only read it (and so could lock
// it with try_lock_exclusive) never keeps this one from being had. Each open
// of the file holds its own lock, as with try_lock_exclusive.
bool try_write_lock(int fd);

// Whether a lock file can be deleted, and another made at its name, while a
// program holds it locked; where it can, a lock must hold its folder too.
bool lock_files_can_go_while_held();

// Whether the last call of this thread that failed here met a sharing
// violation: another program has the file open and does not share it (an
// editor, an indexer, a virus scanner). Only Windows has them.
bool last_failure_was_sharing_violation();

// Keeps a file of the game's own bookkeeping out of the player's sight in a
// folder's listing: hidden on Windows; on POSIX its name, beginning with a
// dot, does it.
bool hide_file(const std::filesystem::path& path);

// Opens the null device for writing ("/dev/null", "NUL").
int open_null_device();

// Reads up to `count` bytes from an open file, going on after a signal: how
// many it read, 0 at the end of the file, or -1 with errno set.
ssize_t read_some(int fd, void* into, std::size_t count);
// Writes up to `count` bytes as the system's write does: how many it wrote,
// or -1 with errno set.
ssize_t write_some(int fd, const void* data, std::size_t count);
// Closes an open file: false with errno set where the close reports an
// error (data that never reached the disk), though the file is closed.
bool close_file(int fd);

// An open file that closes itself: it owns a descriptor that one of the
// calls above opened, and is moved, never copied.
class File {
 public:
  File() = default;
  explicit File(int fd) : m_fd(fd) {}
  ~File() { close(); }
  File(File&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  File& operator=(File&& other) noexcept {
    if (this != &other) {
      close();
      m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool is_open() const { return m_fd >= 0; }
  // The descriptor, for the calls above; the File still owns it.
  int fd() const { return m_fd; }

  ssize_t read(void* into, std::size_t count) { return read_some(m_fd, into, count); }
  ssize_t write(const void* data, std::size_t count) { return write_some(m_fd, data, count); }
  std::optional<FileInfo> info() const { return info_of(m_fd); }
  std::optional<FileIdentity> identity() const { return identity_of_open(m_fd); }

  // Closes it now, as close_file does; a closed File closes nothing.
  bool close() {
    if (m_fd < 0) return true;
    return close_file(std::exchange(m_fd, -1));
  }

 private:
  int m_fd = -1;
};

}  // namespace tavek::os
