/*
 * Runs a question in a forked copy of the process and reads its answer through a pipe. The child's
 * exit closes its write end, and the end of file this gives the parent marks the answer as whole.
 * Both answer and the destructor finish through end, which closes the pipe and collects the child.
 * On Windows nothing here is compiled.
 */
#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <utility>

#include "system/child_process.hpp"

namespace tavek::os {
namespace {

// The child's whole life: ask, write the answer down the pipe, and go.
[[noreturn]] void answer_in_child(std::string (*ask)(), int out) {
  const std::string text = ask();
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(out, text.data() + written, text.size() - written);
    // A signal that interrupts the write has sent nothing, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::_exit(0);
}

}  // namespace

// The source is left with -1 in both fields, so its destructor neither closes the pipe nor kills
// the child.
ChildAnswer::ChildAnswer(ChildAnswer&& other) noexcept
    : m_child(std::exchange(other.m_child, -1)), m_pipe(std::exchange(other.m_pipe, -1)) {}

ChildAnswer::~ChildAnswer() { end(); }

bool ChildAnswer::start(std::string (*ask)()) {
  if (m_child > 0) return false;
  int ends[2];
  if (::pipe(ends) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    answer_in_child(ask, ends[1]);
  }
  ::close(ends[1]);
  // The parent's write end had to be closed first: while it stayed open, reading would never meet
  // the end of file.
  if (child < 0) {
    ::close(ends[0]);
    return false;
  }
  m_child = child;
  m_pipe = ends[0];
  return true;
}

std::optional<std::string> ChildAnswer::answer(double timeout_s) {
  std::string text;
  bool whole = false;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(timeout_s));
  while (m_pipe >= 0) {
    const auto left = std::chrono::duration<double, std::milli>(until - Clock::now()).count();
    pollfd ready{m_pipe, POLLIN, 0};
    // Each wait gets only what is left of the one deadline. Rounding up turns 0.4 ms into 1, where
    // 0 would not wait at all.
    if (left <= 0 || ::poll(&ready, 1, static_cast<int>(std::ceil(left))) <= 0) break;
    char chunk[256];
    const ssize_t n = ::read(m_pipe, chunk, sizeof chunk);
    whole = n == 0;  // the child has said all it will
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  end();
  if (!whole) return std::nullopt;
  return text;
}

// A child that has not answered in time is not waited for any longer.
void ChildAnswer::end() {
  if (m_pipe >= 0) ::close(m_pipe);
  m_pipe = -1;
  if (m_child <= 0) return;
  const auto child = static_cast<pid_t>(m_child);
  int status = 0;
  // Zero means the child is still running. The second wait, after the kill, collects it so that no
  // zombie remains.
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  m_child = -1;
}

}  // namespace tavek::os
#endif
