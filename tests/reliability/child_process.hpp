#pragma once
#include <sys/resource.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavek::testing {

// How a child process ended: its exit status, or minus the signal that
// killed it; and what it wrote to standard error.
struct ChildEnd {
  int status = 0;
  std::string errors;
  // The most memory the child held at once, in kilobytes.
  long peak_memory_kb = 0;
};

// What the game process is run under: another user than the test's, a limit
// on the size of the files it writes.
struct ProcessLimits {
  bool unprivileged = false;
  std::optional<rlim_t> file_size_bytes;
  // Seconds after which the child is killed (by SIGALRM) if it still runs.
  std::optional<unsigned> seconds;
  // Variables set in the child's environment, as NAME=value.
  std::vector<std::string> environment;
};

// The user an unprivileged game runs as when the tests run as root: a user
// that owns nothing and whom root's powers do not reach.
inline constexpr unsigned kNobody = 65534;

// Runs the game program, built beside the tests, with these arguments.
ChildEnd run_game_process(const std::vector<std::string>& args, const ProcessLimits& limits = {});

// Runs `body` in a forked child and returns how the child ended; the child
// ends with the status `body` returns.
ChildEnd run_in_child(const std::function<int()>& body);

// How much the peak memory of a forked child grows, in kilobytes, while it
// runs `body`: the child's high-water mark is set back to what it holds
// before `body` starts.
std::size_t peak_memory_growth_kb(const std::function<void()>& body);

}  // namespace tavek::testing
