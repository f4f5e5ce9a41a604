#include "formats/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace tavek {
namespace {

constexpr int kFreshNameTries = 100;
constexpr std::size_t kFreshSuffixLength = 6;

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string reason(const std::filesystem::path& path) {
  return "cannot write " + path.string() + ": " + std::strerror(errno);
}

std::string fresh_suffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix;
  for (std::size_t i = 0; i < kFreshSuffixLength; ++i) suffix += kLetters[pick(random)];
  return suffix;
}

// A new, hidden file beside `path`, under a name no file has. Returns -1
// with errno set.
int create_fresh_file(const std::filesystem::path& path, std::filesystem::path& fresh) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
    fresh = dir / ("." + path.filename().string() + "." + fresh_suffix());
    const int fd =
        ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool write_into(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    error = reason(path);
    return false;
  }
  const bool written = write_all(fd, bytes);
  if (!written) error = reason(path);
  if (::close(fd) != 0 && written) {
    error = reason(path);
    return false;
  }
  return written;
}

}  // namespace

bool write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error) {
  struct stat there {};
  const bool exists = ::lstat(path.c_str(), &there) == 0;
  if (exists && !S_ISREG(there.st_mode)) return write_into(path, bytes, error);
  std::filesystem::path fresh;
  const int fd = create_fresh_file(path, fresh);
  if (fd < 0) {
    error = reason(path);
    return false;
  }
  // A file written again keeps the permissions its owner gave it.
  bool written = !exists || ::fchmod(fd, there.st_mode & 07777) == 0;
  written = written && write_all(fd, bytes);
  if (!written) error = reason(path);
  if (::close(fd) != 0 && written) {
    error = reason(path);
    written = false;
  }
  if (written && ::rename(fresh.c_str(), path.c_str()) != 0) {
    error = reason(path);
    written = false;
  }
  if (!written) ::unlink(fresh.c_str());
  return written;
}

bool write_whole_file(const std::filesystem::path& path, const std::string& text,
                      std::string& error) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return write_whole_file(path, std::span<const std::uint8_t>(data, text.size()), error);
}

}  // namespace tavek
