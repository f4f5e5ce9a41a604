#pragma once
#include <cstdint>
#include <optional>
#include <string>

// A question put to a child process, with a POSIX half
// (child_process_posix.cpp) and a Windows half (child_process_win32.cpp).
namespace tavek::os {

// A child that answers one question: a copy of this process that runs one
// function and hands back the text it returns through a pipe. Only systems
// that copy a process (POSIX's fork) have one; elsewhere it never starts.
// Its waits are on the real clock: they wait for another process, never for
// the game.
class ChildAnswer {
 public:
  ChildAnswer() = default;
  ~ChildAnswer();
  ChildAnswer(ChildAnswer&& other) noexcept;
  ChildAnswer& operator=(ChildAnswer&&) = delete;
  ChildAnswer(const ChildAnswer&) = delete;
  ChildAnswer& operator=(const ChildAnswer&) = delete;

  // Starts the child, which runs `ask`, writes what it returns and goes
  // without running anything of this process's (no destructors, no exit
  // handlers). False where no child could start, or one already has.
  bool start(std::string (*ask)());

  // The child's whole answer, waiting for it at most `timeout_s`; nothing
  // where it did not finish in time, died or never started. A child that
  // has not answered by then is killed.
  std::optional<std::string> answer(double timeout_s);

 private:
  void end();

  std::int64_t m_child = -1;
  int m_pipe = -1;
};

}  // namespace tavek::os
