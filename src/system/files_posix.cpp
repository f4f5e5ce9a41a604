/*
 * Carries out the file calls with POSIX descriptors and paths, mostly one system call each, so
 * errno stays as that call left it. The calls that take a held folder use the *at family, and some
 * of the plain path calls are the same code run with kWorkingFolder. What stat reports goes
 * through shared converters, so kinds and identities compare equal whichever call asked. Where a
 * descriptor must be closed after a failure, errno is saved around the close, because callers read
 * the reason there.
 */
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "system/files.hpp"
#include "system/posix_portable.hpp"

namespace tavek::os {
namespace {

// The type is one field of the mode, so at most one test matches and their order is free. A link
// shows up only when the stat did not follow it.
FileKind kind_from_mode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::folder;
  if (S_ISFIFO(mode)) return FileKind::fifo;
  if (S_ISCHR(mode)) return FileKind::device;
  if (S_ISBLK(mode)) return FileKind::block_device;
  if (S_ISSOCK(mode)) return FileKind::socket;
  if (S_ISLNK(mode)) return FileKind::link;
  return FileKind::other;
}

FileInfo info_from(const struct stat& info) {
  // The mask keeps the set-id and sticky bits with the nine permission bits and drops the file
  // type: a regular file's 0100644 becomes 0644.
  return FileInfo{kind_from_mode(info.st_mode), static_cast<std::uint64_t>(info.st_size),
                  static_cast<mode_t>(info.st_mode & 07777),
                  static_cast<std::uint32_t>(info.st_gid)};
}

// An inode number is unique only within its device, so neither half identifies a file alone.
FileIdentity identity_from(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

int create_new_file(const std::filesystem::path& path, mode_t mode) {
  return create_new_file_in(kWorkingFolder, path, mode);
}

int open_for_reading(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; a regular
  // file reads the same either way.
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

int open_for_writing(const std::filesystem::path& path) {
  // Without O_CREAT a missing file is refused with ENOENT rather than made.
  return ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

// Tries to create first and opens second, because O_CREAT without O_EXCL could not tell whether
// this call made the file. It loops only while the file keeps vanishing between the two opens.
int open_lock_file(const std::filesystem::path& path, mode_t mode, bool* created) {
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (;;) {
    // With O_EXCL a link at the name also counts as existing, so it falls through to the second
    // open, where O_NOFOLLOW refuses it with ELOOP.
    int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, mode);
    if (created) *created = fd >= 0;
    if (fd >= 0 || errno != EEXIST) return fd;
    fd = ::open(path.c_str(), kFlags);
    // Deleted between the two opens: make it again.
    if (fd >= 0 || errno != ENOENT) return fd;
  }
}

int open_unfollowed(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int open_for_writing_into(const std::filesystem::path& path) {
  return open_for_writing_into_in(kWorkingFolder, path);
}

int open_folder(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::optional<FileInfo> info_of(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return info_from(info);
}

std::optional<FileInfo> info_at(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return info_from(info);
}

std::optional<FileInfo> info_followed(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info_from(info);
}

// Follows links, so a link whose target is gone counts as nothing there.
bool is_there(const std::filesystem::path& path) { return ::access(path.c_str(), F_OK) == 0; }

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identity_from(info);
}

std::optional<FileIdentity> identity_of_open(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return identity_from(info);
}

std::optional<FileIdentity> identity_at(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return identity_from(info);
}

std::optional<FileStamp> stamp_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_size),
                   static_cast<std::int64_t>(info.st_mtim.tv_sec),
                   static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

std::filesystem::path as_stored(const std::filesystem::path& path) { return path; }

bool set_permissions(int fd, mode_t mode) { return ::fchmod(fd, mode) == 0; }

bool set_group(int fd, std::uint32_t group) {
  // An owner of -1 leaves the owner as it is and changes only the group.
  return ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(group)) == 0;
}

bool flush_file(int fd) { return ::fsync(fd) == 0; }

int flush_to_disk(int fd) { return ::fsync(fd); }

bool flush_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  // The close may overwrite the errno that fsync set, so it is put back afterwards.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return flushed;
}

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

namespace portable {

bool rename_by_link(const std::filesystem::path& from, const std::filesystem::path& to) {
  return rename_by_link_in(kWorkingFolder, from, to);
}

}  // namespace portable

bool rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  return rename_without_replacing_in(kWorkingFolder, from, to);
}

bool remove_file(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

bool hide_file(const std::filesystem::path&) { return true; }

bool may_write(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

bool may_write_in_folder(const std::filesystem::path& path) {
  return ::access(path.c_str(), W_OK | X_OK) == 0;
}

namespace {

// Turns the header's own marker for the working folder into the system's, whose value need not be
// the same; real descriptors pass through.
int at(int folder) { return folder == kWorkingFolder ? AT_FDCWD : folder; }

std::optional<FileInfo> stat_in(int folder, const std::filesystem::path& name, int flags) {
  struct stat info {};
  if (::fstatat(at(folder), name.c_str(), &info, flags) != 0) return std::nullopt;
  return info_from(info);
}

}  // namespace

int open_held_folder(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int create_new_file_in(int folder, const std::filesystem::path& name, mode_t mode) {
  return ::openat(at(folder), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  mode);
}

int open_for_writing_into_in(int folder, const std::filesystem::path& name) {
  // O_NONBLOCK: a FIFO that no one reads refuses the open (ENXIO) rather
  // than holding the run until someone does. Writes then wait as usual.
  const int fd = ::openat(at(folder), name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fd;
  // F_SETFL replaces the status flags as a whole, so they are read first and only O_NONBLOCK is
  // taken out.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    // A descriptor still in non-blocking mode is not handed out: its writes could fail with EAGAIN
    // where the caller expects them to wait.
    return -1;
  }
  return fd;
}

std::optional<FileInfo> info_in(int folder, const std::filesystem::path& name) {
  return stat_in(folder, name, AT_SYMLINK_NOFOLLOW);
}

std::optional<FileInfo> info_followed_in(int folder, const std::filesystem::path& name) {
  return stat_in(folder, name, 0);
}

std::optional<FileIdentity> identity_in(int folder, const std::filesystem::path& name) {
  struct stat info {};
  if (::fstatat(at(folder), name.c_str(), &info, 0) != 0) return std::nullopt;
  return identity_from(info);
}

bool replace_file_in(int folder, const std::filesystem::path& from,
                     const std::filesystem::path& to) {
  return ::renameat(at(folder), from.c_str(), at(folder), to.c_str()) == 0;
}

namespace portable {

// Links the file under its new name, then drops the old one. linkat fails with EEXIST when
// anything stands at `to`, so nothing is replaced, and for a moment the file has both names.
bool rename_by_link_in(int folder, const std::filesystem::path& from,
                       const std::filesystem::path& to) {
  if (::linkat(at(folder), from.c_str(), at(folder), to.c_str(), 0) != 0) return false;
  ::unlinkat(at(folder), from.c_str(), 0);
  return true;
}

}  // namespace portable

bool remove_file_in(int folder, const std::filesystem::path& name) {
  return ::unlinkat(at(folder), name.c_str(), 0) == 0;
}

bool may_write_in_held_folder(int folder) {
  // "." is looked up from the held descriptor, so a renamed folder is still the one asked about.
  // Making a file needs search permission as well as write.
  return ::faccessat(at(folder), ".", W_OK | X_OK, 0) == 0;
}

bool flush_held_folder(int folder) {
  // kWorkingFolder is a marker and not an open descriptor, so fsync could not take it; the folder
  // is opened by name instead.
  if (folder == kWorkingFolder) return flush_folder(".");
  return ::fsync(folder) == 0;
}

void close_held_folder(int folder) {
  if (folder != kWorkingFolder) ::close(folder);
}

// Only a signal causes another try; a lock held elsewhere returns at once with EWOULDBLOCK.
bool try_lock_exclusive(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool try_write_lock(int fd) {
  // Zeroed start and length cover the file from its first byte to its end, however far it grows.
  // The zero l_pid is required for open file locks.
  struct flock whole {};
  // A write lock needs a descriptor open for writing, which is what keeps mere readers from
  // holding it.
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  // A lock of the open file where the system has one, not of the process:
  // two opens in one program keep each other out too, and closing another
  // descriptor of the file does not let go. Where it has none (an older
  // kernel, the browser's file system) the process's lock does the same
  // between games.
  int command = F_SETLK;
#ifdef F_OFD_SETLK
  command = F_OFD_SETLK;
#endif
  for (;;) {
    if (::fcntl(fd, command, &whole) == 0) return true;
    // Falls back at most once: after the switch, a second EINVAL is returned as a failure.
    if (errno == EINVAL && command != F_SETLK) {
      command = F_SETLK;
      continue;
    }
    // POSIX lets fcntl report a held lock with either number, so both become the EWOULDBLOCK that
    // the header promises.
    if (errno == EACCES || errno == EAGAIN) {
      errno = EWOULDBLOCK;
      return false;
    }
    if (errno != EINTR) return false;
  }
}

// A lock file that one game holds can be unlinked by another program, and a
// new file made at its name that a second game then locks as well.
bool lock_files_can_go_while_held() { return true; }

bool last_failure_was_sharing_violation() { return false; }

int open_null_device() { return ::open("/dev/null", O_WRONLY | O_CLOEXEC); }

// Retries only when a signal came before any byte was read; a short read is returned as it is.
ssize_t read_some(int fd, void* into, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd, into, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Not retried, unlike read_some: the caller must handle EINTR and a count smaller than it asked
// for.
ssize_t write_some(int fd, const void* data, std::size_t count) { return ::write(fd, data, count); }

// Not repeated on an error: Linux has released the descriptor by then, and its number may already
// belong to another file.
bool close_file(int fd) { return ::close(fd) == 0; }

}  // namespace tavek::os
#endif
