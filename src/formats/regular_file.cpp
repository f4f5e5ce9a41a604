/*
 * Opens a path, accepts it only if the open descriptor turns out to be a regular file, and reads
 * it whole up to a limit. The kind is asked of the descriptor and not of the name, so what was
 * checked is also what gets read. The descriptor doubles as the state: -1 means not open, and
 * read() then returns at once. Reasons for failure are kept as text in the object, and
 * read_regular_file hands them on to its caller.
 */
#include "formats/regular_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "system/files.hpp"

namespace tavek {
namespace {

// What a file that is not a regular file is, for its message.
std::string kind_of(os::FileKind kind) {
  switch (kind) {
    case os::FileKind::folder:
      return "it is a folder, not a file";
    case os::FileKind::fifo:
      return "it is a FIFO, not a file";
    case os::FileKind::device:
    case os::FileKind::block_device:
      return "it is a device, not a file";
    case os::FileKind::socket:
      return "it is a socket, not a file";
    default:
      return "it is not a regular file";
  }
}

}  // namespace

std::string describe_error(int error_number) {
  if (error_number == ENOSPC) {
    return "the disk is full (" + std::string(std::strerror(error_number)) + ")";
  }
  if (error_number == os::quota_error()) {
    return "the disk quota is used up (" + std::string(std::strerror(error_number)) + ")";
  }
  return std::strerror(error_number);
}

RegularFile::RegularFile(const std::filesystem::path& path, Links links) {
  // The open does not wait on a FIFO for a writer; the file is then refused
  // for not being a regular file.
  const int fd = links == Links::Follow ? os::open_for_reading(path) : os::open_unfollowed(path);
  if (fd < 0) {
    m_missing = errno == ENOENT;
    // ELOOP means "a link stands here" only when links are refused; when they are followed it
    // means a loop of links, and the system's own words are used.
    m_error = m_missing                                  ? "there is no such file"
              : links == Links::Refuse && errno == ELOOP ? "it is a link, not a file"
                                                         : describe_error(errno);
    return;
  }
  const std::optional<os::FileInfo> info = os::info_of(fd);
  if (!info) {
    // The reason is taken before the close, which may change errno.
    m_error = describe_error(errno);
    ::close(fd);
    return;
  }
  if (info->kind != os::FileKind::regular) {
    m_error = kind_of(info->kind);
    ::close(fd);
    return;
  }
  // Set only after both checks, so each early return leaves -1 here and has closed the descriptor
  // itself.
  m_fd = fd;
  m_size = static_cast<std::size_t>(info->size);
}

RegularFile::~RegularFile() {
  if (m_fd >= 0) ::close(m_fd);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_missing(other.m_missing),
      m_size(other.m_size),
      m_error(std::move(other.m_error)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    // The source is left with -1, so its destructor does not close the descriptor a second time.
    m_fd = std::exchange(other.m_fd, -1);
    m_missing = other.m_missing;
    m_size = other.m_size;
    m_error = std::move(other.m_error);
  }
  return *this;
}

std::optional<std::size_t> RegularFile::read(char* into, std::size_t count) {
  if (m_fd < 0) return std::nullopt;
  for (;;) {
    const ssize_t got = ::read(m_fd, into, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    // A signal came before any byte was read; nothing is lost by asking again.
    if (errno == EINTR) continue;
    m_error = describe_error(errno);
    return std::nullopt;
  }
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_bytes, std::string& error,
                                             bool* missing, Links links) {
  RegularFile file(path, links);
  if (missing) *missing = file.missing();
  if (!file.is_open()) {
    error = file.error();
    return std::nullopt;
  }
  const auto too_long = [&] {
    error = "it is longer than " + std::to_string(max_bytes) + " bytes";
    return std::nullopt;
  };
  if (file.size() > max_bytes) return too_long();
  // The size is only a first guess: a file may grow while it is read.
  std::string bytes(file.size() + 1, '\0');
  // The spare byte lets the end be found without growing: for a 10-byte file the first read can
  // fill 10 of 11 bytes, and the next one returns 0.
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used > max_bytes) return too_long();
      // One byte past the limit is enough to prove a file too long. With a limit of 100 the buffer
      // stops at 101, and filling it ends in the refusal above.
      bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
    }
    const std::optional<std::size_t> got = file.read(bytes.data() + used, bytes.size() - used);
    if (!got) {
      error = file.error();
      return std::nullopt;
    }
    if (*got == 0) break;
    used += *got;
  }
  if (used > max_bytes) return too_long();
  bytes.resize(used);
  return bytes;
}

}  // namespace tavek
