#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>

#include "system/files.hpp"
#include "system/places.hpp"

namespace tavek::os {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

thread_local bool t_sharing_violation = false;

// Sets errno from Windows' own error code, and says false.
bool failed(DWORD error = GetLastError()) {
  t_sharing_violation = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      errno = ENOENT;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
      errno = EACCES;
      break;
    case ERROR_LOCK_VIOLATION:
      errno = EWOULDBLOCK;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      errno = ENOMEM;
      break;
    case ERROR_DIRECTORY:
      errno = ENOTDIR;
      break;
    case ERROR_CANT_RESOLVE_FILENAME:
      errno = ELOOP;
      break;
    case ERROR_FILENAME_EXCED_RANGE:
      errno = ENAMETOOLONG;
      break;
    default:
      errno = EIO;
      break;
  }
  return false;
}

// The descriptor that owns `handle`, or -1 with errno set.
int descriptor_of(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) {
    failed();
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

FileKind kind_from_attributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileKind::link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::folder;
  return FileKind::regular;
}

mode_t permissions_from(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

std::uint64_t joined(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }

// A descriptor for an existing file, opened with `access` and `flags` and
// refused with ELOOP where it is a link.
int open_existing(const std::filesystem::path& path, DWORD access, DWORD flags, int mode) {
  const int fd = descriptor_of(
      CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr), mode);
  if (fd < 0 || (flags & FILE_FLAG_OPEN_REPARSE_POINT) == 0) return fd;
  const std::optional<FileInfo> info = info_of(fd);
  if (info && info->kind == FileKind::link) {
    _close(fd);
    errno = ELOOP;
    return -1;
  }
  return fd;
}

// The file's information through a handle opened with no access asked (so
// that a folder or a file open elsewhere is read too), and `flags`.
bool information_at(const std::filesystem::path& path, DWORD flags,
                    BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE handle = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed();
  const bool known = GetFileInformationByHandle(handle, &info);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  return known || failed(error);
}

FileIdentity identity_from(const BY_HANDLE_FILE_INFORMATION& info) {
  return FileIdentity{info.dwVolumeSerialNumber, joined(info.nFileIndexHigh, info.nFileIndexLow)};
}

}  // namespace

int create_new_file(const std::filesystem::path& path, mode_t) {
  return descriptor_of(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                       _O_WRONLY);
}

int open_for_reading(const std::filesystem::path& path) {
  // Backup semantics open a folder too, which is then refused for its kind.
  return descriptor_of(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                       _O_RDONLY);
}

int open_for_writing(const std::filesystem::path& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
      !SetEndOfFile(handle)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    failed(error);
    return -1;
  }
  return descriptor_of(handle, _O_WRONLY);
}

int open_lock_file(const std::filesystem::path& path, mode_t, bool* created) {
  // Not shared for deletion: no program can delete a lock file while a game
  // has it open, so the lock had is always the one at its name.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  const bool made = handle != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
  const int fd = descriptor_of(handle, _O_RDWR);
  if (created) *created = fd >= 0 && made;
  if (fd < 0) return fd;
  const std::optional<FileInfo> info = info_of(fd);
  if (info && info->kind == FileKind::link) {
    _close(fd);
    errno = ELOOP;
    return -1;
  }
  // Made hidden, and hidden where an older game made it visible: it is the
  // game's, not the player's. A folder that refuses it still locks.
  const int error = errno;
  hide_file(path);
  errno = error;
  return fd;
}

int open_unfollowed(const std::filesystem::path& path) {
  return open_existing(path, GENERIC_READ, FILE_FLAG_OPEN_REPARSE_POINT, _O_RDONLY);
}

int open_for_writing_into(const std::filesystem::path& path) {
  return open_existing(path, GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL, _O_WRONLY);
}

int open_folder(const std::filesystem::path& path) {
  return open_existing(path, GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS, _O_RDONLY);
}

std::optional<FileInfo> info_of(int fd) {
  const HANDLE handle = handle_of(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return std::nullopt;
  }
  switch (GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      return FileInfo{FileKind::device, 0, 0666, 0};
    case FILE_TYPE_PIPE:
      return FileInfo{FileKind::fifo, 0, 0666, 0};
    case FILE_TYPE_DISK:
      break;
    default:
      return FileInfo{FileKind::other, 0, 0, 0};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) {
    failed();
    return std::nullopt;
  }
  return FileInfo{kind_from_attributes(info.dwFileAttributes),
                  joined(info.nFileSizeHigh, info.nFileSizeLow),
                  permissions_from(info.dwFileAttributes), 0};
}

std::optional<FileInfo> info_at(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    failed();
    return std::nullopt;
  }
  return FileInfo{kind_from_attributes(data.dwFileAttributes),
                  joined(data.nFileSizeHigh, data.nFileSizeLow),
                  permissions_from(data.dwFileAttributes), 0};
}

std::optional<FileInfo> info_followed(const std::filesystem::path& path) {
  const int fd = open_existing(path, 0, FILE_FLAG_BACKUP_SEMANTICS, _O_RDONLY);
  if (fd < 0) return std::nullopt;
  const std::optional<FileInfo> info = info_of(fd);
  _close(fd);
  return info;
}

bool is_there(const std::filesystem::path& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES || failed();
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!information_at(path, 0, info)) return std::nullopt;
  return identity_from(info);
}

std::optional<FileIdentity> identity_of_open(int fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle_of(fd), &info)) {
    failed();
    return std::nullopt;
  }
  return identity_from(info);
}

std::optional<FileIdentity> identity_at(const std::filesystem::path& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!information_at(path, FILE_FLAG_OPEN_REPARSE_POINT, info)) return std::nullopt;
  return identity_from(info);
}

std::optional<FileStamp> stamp_of(const std::filesystem::path& path) {
  // The size and the time of the last write, read without opening the file,
  // which another program may hold without sharing it.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    failed();
    return std::nullopt;
  }
  // The write time counts hundreds of nanoseconds.
  const std::uint64_t written =
      joined(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
  return FileStamp{0, joined(data.nFileSizeHigh, data.nFileSizeLow),
                   static_cast<std::int64_t>(written / 10000000),
                   static_cast<std::int64_t>(written % 10000000 * 100)};
}

std::optional<FileIdentity> program_identity() { return identity_of(program_path()); }

std::filesystem::path as_stored(const std::filesystem::path& path) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  FindClose(search);
  return path.parent_path() / found.cFileName;
}

// Windows files have no permission bits to carry over; a copy is writable.
bool set_permissions(int, mode_t) { return true; }

bool set_group(int, std::uint32_t) { return true; }

bool flush_file(int fd) { return FlushFileBuffers(handle_of(fd)) || failed(); }

int flush_to_disk(int fd) {
  // A folder needs no flush: a rename is written through when it is made.
  const std::optional<FileInfo> info = info_of(fd);
  if (info && info->kind == FileKind::folder) return 0;
  return flush_file(fd) ? 0 : -1;
}

bool flush_folder(const std::filesystem::path&) { return true; }

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD error = GetLastError();
  failed(error);
  // A file that another program holds open without sharing its deletion is
  // refused as "access denied" too (wine says nothing else): so is any file
  // that is neither read-only nor a folder, which nothing else keeps from
  // being replaced.
  if (error == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(to.c_str());
    t_sharing_violation = attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
  }
  return false;
}

bool rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) || failed();
}

bool remove_file(const std::filesystem::path& path) {
  return DeleteFileW(path.c_str()) || failed();
}

bool may_write(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return failed();
  if (attributes & FILE_ATTRIBUTE_READONLY) return failed(ERROR_ACCESS_DENIED);
  return true;
}

bool may_write_in_folder(const std::filesystem::path& path) {
  // A folder's read-only mark does not keep files from being made in it.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return failed();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return failed(ERROR_DIRECTORY);
  return true;
}

namespace {

// The path a held folder has now, from its handle, and a name in it; nothing,
// with errno set, when the system cannot say. A held folder is opened
// without sharing its deletion, so it cannot be moved or replaced while the
// run holds it: the path stays the folder's own.
std::optional<std::filesystem::path> path_in(int folder, const std::filesystem::path& name) {
  if (folder == kWorkingFolder) return name;
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle_of(folder), path.data(),
                                                   static_cast<DWORD>(path.size()), 0);
    if (length == 0) {
      failed();
      return std::nullopt;
    }
    if (length < path.size()) {
      path.resize(length);
      // The path comes as \\?\C:\..., which Windows takes as it is spelt:
      // a "." in it would be a name, not this folder.
      const std::filesystem::path relative = name.lexically_normal();
      if (relative == ".") return std::filesystem::path(path);
      return std::filesystem::path(path) / relative;
    }
    path.resize(length + 1);
  }
}

}  // namespace

int open_held_folder(const std::filesystem::path& path) {
  // No FILE_SHARE_DELETE: nothing can move, delete or replace the folder
  // while the run holds it.
  return descriptor_of(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                       _O_RDONLY);
}

int create_new_file_in(int folder, const std::filesystem::path& name, mode_t mode) {
  const auto path = path_in(folder, name);
  return path ? create_new_file(*path, mode) : -1;
}

int open_for_writing_into_in(int folder, const std::filesystem::path& name) {
  const auto path = path_in(folder, name);
  return path ? open_for_writing_into(*path) : -1;
}

std::optional<FileInfo> info_in(int folder, const std::filesystem::path& name) {
  const auto path = path_in(folder, name);
  return path ? info_at(*path) : std::nullopt;
}

std::optional<FileInfo> info_followed_in(int folder, const std::filesystem::path& name) {
  const auto path = path_in(folder, name);
  return path ? info_followed(*path) : std::nullopt;
}

std::optional<FileIdentity> identity_in(int folder, const std::filesystem::path& name) {
  const auto path = path_in(folder, name);
  return path ? identity_of(*path) : std::nullopt;
}

bool replace_file_in(int folder, const std::filesystem::path& from,
                     const std::filesystem::path& to) {
  const auto source = path_in(folder, from);
  const auto target = path_in(folder, to);
  return source && target && replace_file(*source, *target);
}

bool rename_without_replacing_in(int folder, const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
  const auto source = path_in(folder, from);
  const auto target = path_in(folder, to);
  return source && target && rename_without_replacing(*source, *target);
}

bool remove_file_in(int folder, const std::filesystem::path& name) {
  const auto path = path_in(folder, name);
  return path && remove_file(*path);
}

bool may_write_in_held_folder(int folder) {
  const auto path = path_in(folder, ".");
  return path && may_write_in_folder(*path);
}

bool flush_held_folder(int) { return true; }

void close_held_folder(int folder) {
  if (folder != kWorkingFolder) _close(folder);
}

bool try_lock_exclusive(int fd) {
  OVERLAPPED whole{};
  return LockFileEx(handle_of(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &whole) ||
         failed();
}

// Any open handle may take a LockFileEx lock, but the lock file is opened
// for writing too, so only a player who may write it comes that far.
bool try_write_lock(int fd) { return try_lock_exclusive(fd); }

// A lock file is opened without sharing its deletion, and an open file that
// is not shared so cannot be deleted.
bool lock_files_can_go_while_held() { return false; }

bool last_failure_was_sharing_violation() { return t_sharing_violation; }

bool hide_file(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return failed();
  if (attributes & FILE_ATTRIBUTE_HIDDEN) return true;
  return SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) || failed();
}

int open_null_device() { return _wopen(L"NUL", _O_WRONLY | _O_BINARY); }

// The C runtime's reads and writes take at most an int's worth of bytes.
// (windows.h makes a macro of min, hence no std::min here.)
unsigned at_most_int(std::size_t count) {
  return static_cast<unsigned>(count > INT_MAX ? INT_MAX : count);
}

ssize_t read_some(int fd, void* into, std::size_t count) {
  for (;;) {
    const int got = _read(fd, into, at_most_int(count));
    if (got >= 0 || errno != EINTR) return got;
  }
}

ssize_t write_some(int fd, const void* data, std::size_t count) {
  return _write(fd, data, at_most_int(count));
}

bool close_file(int fd) { return _close(fd) == 0; }

}  // namespace tavek::os
#endif
