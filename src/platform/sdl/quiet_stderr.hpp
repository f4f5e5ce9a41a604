#pragma once

namespace tavek {

// Sends what the process writes to standard error to nowhere while it lives.
// The system's sound and display libraries write their own diagnostics there
// while SDL tries them out, lines a player cannot act on; the game says what
// failed in a line of its own instead.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int m_saved = -1;
};

}  // namespace tavek
