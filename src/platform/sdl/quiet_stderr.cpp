/*
 * Points standard error at the null device while the object lives, then restores the saved
 * descriptor.
 */
#include "platform/sdl/quiet_stderr.hpp"

#include <unistd.h>

#include <cstdio>

#include "system/files.hpp"

namespace tavek {

QuietStderr::QuietStderr() {
  // Text buffered earlier must still reach the real standard error.
  std::fflush(stderr);
  const int nowhere = os::open_null_device();
  if (nowhere < 0) return;
  m_saved = ::dup(STDERR_FILENO);
  if (m_saved >= 0) ::dup2(nowhere, STDERR_FILENO);
  ::close(nowhere);
}

QuietStderr::~QuietStderr() {
  if (m_saved < 0) return;
  std::fflush(stderr);
  ::dup2(m_saved, STDERR_FILENO);
  ::close(m_saved);
}

}  // namespace tavek
