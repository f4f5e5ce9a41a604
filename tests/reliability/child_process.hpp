#pragma once
#include <sys/resource.h>
#include <sys/types.h>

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

// A player the game runs as, by number: a user, their own group and the
// other groups they are a member of. Only root can run the game so.
struct Player {
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;
};

// What the game process is run under: another user than the test's, a limit
// on the size of the files it writes.
struct ProcessLimits {
  bool unprivileged = false;
  // Runs as this player (as root only); unset, as `unprivileged` says.
  std::optional<Player> player;
  std::optional<rlim_t> file_size_bytes;
  // Seconds after which the child is killed (by SIGALRM) if it still runs.
  std::optional<unsigned> seconds;
  // Variables set in the child's environment, as NAME=value.
  std::vector<std::string> environment;
};

// The user an unprivileged game runs as when the tests run as root: a user
// that owns nothing and whom root's powers do not reach.
inline constexpr unsigned kNobody = 65534;

// Becomes `player` in a forked child: false when that failed.
bool become(const Player& player);

// Runs the game program, built beside the tests, with these arguments.
ChildEnd run_game_process(const std::vector<std::string>& args, const ProcessLimits& limits = {});

// Runs the game program once for each list of arguments, all at one moment:
// each child waits, forked, until the last one is forked too.
std::vector<ChildEnd> run_game_processes_at_once(const std::vector<std::vector<std::string>>& runs,
                                                 const ProcessLimits& limits = {});

// A child process started and not yet waited for: its id and the pipe from
// its standard error.
struct StartedChild {
  pid_t pid = -1;
  int errors_fd = -1;
};

// Starts the game program and returns at once.
StartedChild start_game_process(const std::vector<std::string>& args,
                                const ProcessLimits& limits = {});

// Waits for a child started above and says how it ended.
ChildEnd finish_child(StartedChild child);

// Runs `body` in a forked child and returns how the child ended; the child
// ends with the status `body` returns.
ChildEnd run_in_child(const std::function<int()>& body);

// How much the peak memory of a forked child grows, in kilobytes, while it
// runs `body`: the child's high-water mark is set back to what it holds
// before `body` starts.
std::size_t peak_memory_growth_kb(const std::function<void()>& body);

}  // namespace tavek::testing
