#pragma once
#include <stdexcept>
#include <string>

#include "platform/pc.hpp"

namespace tavek {

// The program's endings travel as exceptions that unwind to main(), so that
// no routine calls exit() and whole games can run inside a test. The normal
// end, ProgramEnd, is declared with the platform, which signals it too.

// The messages the game stops with.
namespace fatal {
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEnd = "Input past end of file";
inline constexpr const char* kBadFileMode = "Bad file mode";
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
}  // namespace fatal

// An error the game does not trap: it is shown on the screen, the player
// presses a key, and the program ends with status 1.
class FatalError : public std::runtime_error {
 public:
  FatalError(std::string message, std::string where);

  const std::string& message() const { return m_message; }
  const std::string& where() const { return m_where; }

 private:
  std::string m_message;
  std::string m_where;
};

[[noreturn]] void throw_fatal(const char* message, std::string where);

}  // namespace tavek
