#ifdef _WIN32
#include <utility>

#include "system/child_process.hpp"

// Windows starts no copy of a running process: no child ever answers.
namespace tavek::os {

ChildAnswer::ChildAnswer(ChildAnswer&& other) noexcept
    : m_child(std::exchange(other.m_child, -1)), m_pipe(std::exchange(other.m_pipe, -1)) {}
ChildAnswer::~ChildAnswer() = default;
bool ChildAnswer::start(std::string (*)()) { return false; }
std::optional<std::string> ChildAnswer::answer(double) { return std::nullopt; }
void ChildAnswer::end() {}

}  // namespace tavek::os
#endif
