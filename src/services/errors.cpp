/*
 * Joins the message and its place into one what() text, and keeps both parts to be read
 * separately.
 */
#include "services/errors.hpp"

namespace tavek {

FatalError::FatalError(std::string message, std::string where)
    : std::runtime_error(message + " in " + where),
      m_message(std::move(message)),
      m_where(std::move(where)) {}

void throw_fatal(const char* message, std::string where) {
  throw FatalError(message, std::move(where));
}

}  // namespace tavek
