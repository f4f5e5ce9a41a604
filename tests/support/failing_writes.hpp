#pragma once
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "training/score_file.hpp"

namespace tavek::testing {

// Writes through ::write until `budget` bytes have gone, then fails as a full
// disk does.
inline WriteBytes failing_after(std::size_t budget) {
  return [budget](int fd, const void* data, std::size_t size) mutable -> ssize_t {
    if (budget == 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t n = ::write(fd, data, std::min(size, budget));
    if (n > 0) budget -= static_cast<std::size_t>(n);
    return n;
  };
}

}  // namespace tavek::testing
