#include "formats/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "formats/regular_file.hpp"

namespace tavek {
namespace {

constexpr int kFreshNameTries = 100;

std::string fresh_suffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix;
  for (std::size_t i = 0; i < kFreshNameSuffixLength; ++i) suffix += kLetters[pick(random)];
  return suffix;
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The new file, under a name no file has: created exclusively and never
// through a link, as mkstemp does. Returns -1 with errno set.
int create_fresh_file(const std::filesystem::path& path, const std::string& prefix, mode_t mode,
                      std::filesystem::path& fresh) {
  const std::string start = prefix.empty() ? "." + path.filename().string() + "." : prefix;
  for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
    fresh = folder_of(path) / (start + fresh_suffix());
    const int fd =
        ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string step_failed(const char* step) {
  return std::string(step) + ": " + describe_error(errno);
}

// Fills, and if asked flushes, the new file; "" when that went well.
std::string fill_fresh_file(int fd, const FillNewFile& fill, const WholeFileWriting& how,
                            std::optional<mode_t> permissions) {
  if (permissions && ::fchmod(fd, *permissions) != 0) return step_failed("setting the permissions");
  std::string why;
  if (!fill(fd, why)) return why.empty() ? step_failed("writing") : why;
  if (how.durable && how.flush(fd) != 0) return step_failed("flushing");
  return "";
}

// Makes the rename itself durable.
std::string sync_folder(const std::filesystem::path& dir, const WholeFileWriting& how) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return step_failed("opening the folder");
  std::string why;
  if (how.flush(fd) != 0) why = step_failed("flushing the folder");
  ::close(fd);
  return why;
}

// Puts `fresh` at `path` only while nothing stands there, in one step, so
// that a file made there meanwhile is never replaced. Returns 0, or -1 with
// errno set (EEXIST when something is there).
int rename_without_replacing(const std::filesystem::path& fresh,
                             const std::filesystem::path& path) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  // A file system without the exclusive rename: a hard link is made only
  // where nothing is, too.
  if (::link(fresh.c_str(), path.c_str()) != 0) return -1;
  ::unlink(fresh.c_str());
  return 0;
}

bool is_device_or_fifo(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode); }

// Writes into a device or a FIFO as it stands. It is opened without
// truncating and checked once open, so a link swapped for one to a plain
// file meanwhile is refused rather than emptied.
bool write_into(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !is_device_or_fifo(info.st_mode))) {
    ::close(fd);
    error = "cannot write " + path.string() + ": it changed while it was written";
    return false;
  }
  bool written = fd >= 0 && write_all_bytes(fd, bytes);
  if (!written) error = "cannot write " + path.string() + ": " + describe_error(errno);
  if (fd >= 0 && ::close(fd) != 0 && written) {
    error = "cannot write " + path.string() + ": " + describe_error(errno);
    written = false;
  }
  return written;
}

// What stands at `path` for a run's file: nothing, a device or a FIFO to
// write into (itself or at the end of a link), or a file or a link to replace.
enum class Standing { Nothing, Device, Replaceable, Folder };

Standing standing_at(const std::filesystem::path& path) {
  struct stat there {};
  if (::lstat(path.c_str(), &there) != 0) return Standing::Nothing;
  if (S_ISDIR(there.st_mode)) return Standing::Folder;
  if (is_device_or_fifo(there.st_mode)) return Standing::Device;
  struct stat target {};
  if (S_ISLNK(there.st_mode) && ::stat(path.c_str(), &target) == 0 &&
      is_device_or_fifo(target.st_mode)) {
    return Standing::Device;
  }
  return Standing::Replaceable;
}

}  // namespace

bool write_all_bytes(int fd, std::span<const std::uint8_t> bytes, const WriteBytes& write_bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write_bytes(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool replace_whole_file(const std::filesystem::path& path, const FillNewFile& fill,
                        const WholeFileWriting& how, std::string& error) {
  std::optional<mode_t> permissions = how.permissions;
  struct stat old {};
  if (!permissions && ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    permissions = old.st_mode & 07777;
  }
  std::filesystem::path fresh;
  const int fd = create_fresh_file(path, how.fresh_prefix, how.new_file_permissions, fresh);
  if (fd < 0) {
    error = step_failed("creating");
    return false;
  }
  error = fill_fresh_file(fd, fill, how, permissions);
  if (::close(fd) != 0 && error.empty()) error = step_failed("closing");
  if (error.empty()) {
    const int put = how.keep_existing ? rename_without_replacing(fresh, path)
                                      : ::rename(fresh.c_str(), path.c_str());
    if (put != 0) error = step_failed(how.keep_existing ? "creating" : "replacing");
  }
  if (!error.empty()) {
    const int why = errno;
    ::unlink(fresh.c_str());
    errno = why;
    return false;
  }
  if (!how.durable) return true;
  const std::string flushed = sync_folder(folder_of(path), how);
  if (flushed.empty()) return true;
  if (how.folder_flush_warning) {
    *how.folder_flush_warning = flushed;
    return true;
  }
  error = flushed;
  return false;
}

bool write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error, ExistingFile existing) {
  switch (standing_at(path)) {
    case Standing::Device:
      return write_into(path, bytes, error);
    case Standing::Folder:
      error = "cannot write " + path.string() + ": it is a folder";
      return false;
    case Standing::Replaceable:
      if (existing == ExistingFile::Keep) {
        error = "cannot write " + path.string() + ": it is there already";
        return false;
      }
      break;
    case Standing::Nothing:
      break;
  }
  const auto fill = [&](int fd, std::string&) { return write_all_bytes(fd, bytes); };
  WholeFileWriting how;
  how.keep_existing = existing == ExistingFile::Keep;
  std::string why;
  if (replace_whole_file(path, fill, how, why)) return true;
  if (how.keep_existing && errno == EEXIST) why = "something else made it during the run";
  error = "cannot write " + path.string() + ": " + why;
  return false;
}

bool write_whole_file(const std::filesystem::path& path, const std::string& text,
                      std::string& error, ExistingFile existing) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return write_whole_file(path, std::span<const std::uint8_t>(data, text.size()), error, existing);
}

int create_replacing_file(const std::filesystem::path& path, std::string& error) {
  std::filesystem::path fresh;
  const int fd = create_fresh_file(path, "", 0666, fresh);
  if (fd < 0) {
    error = "cannot write " + path.string() + ": " + step_failed("creating");
    return -1;
  }
  if (::rename(fresh.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path.string() + ": " + step_failed("replacing");
    ::close(fd);
    ::unlink(fresh.c_str());
    return -1;
  }
  return fd;
}

}  // namespace tavek
