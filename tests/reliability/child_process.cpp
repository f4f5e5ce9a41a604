#include "reliability/child_process.hpp"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavek::testing {
namespace {

constexpr int kChildSetupFailed = 126;
constexpr int kExecFailed = 127;

int end_status(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return -WTERMSIG(wait_status);
  return -1;
}

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Forks; the child sends its standard error into the pipe and runs `body`,
// which must not return.
StartedChild start_child(const std::function<void()>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return {};
  }
  if (pid == 0) {
    ::close(pipe_fds[0]);
    ::dup2(pipe_fds[1], STDERR_FILENO);
    ::close(pipe_fds[1]);
    body();
    ::_exit(kChildSetupFailed);
  }
  ::close(pipe_fds[1]);
  return {pid, pipe_fds[0]};
}

ChildEnd fork_and_wait(const std::function<void()>& body) {
  return finish_child(start_child(body));
}

// Root's powers would let the game write anywhere, so a root test gives them
// up for the child.
bool drop_privileges() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// The game program where an unprivileged user can start it. The build's own
// may lie under a folder only its owner can enter (a clone inside a private
// folder), so the unprivileged run starts a copy in the scratch folder, where
// its game folder and key script lie too.
class ReachableProgram {
 public:
  explicit ReachableProgram(const std::filesystem::path& program)
      : m_dir(std::filesystem::temp_directory_path() /
              ("tavek-program-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    std::filesystem::permissions(m_dir, std::filesystem::perms(0755));
    std::filesystem::copy_file(program, path());
    std::filesystem::permissions(path(), std::filesystem::perms(0755));
  }
  ~ReachableProgram() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  ReachableProgram(const ReachableProgram&) = delete;
  ReachableProgram& operator=(const ReachableProgram&) = delete;

  std::filesystem::path path() const { return m_dir / "tavek"; }

 private:
  std::filesystem::path m_dir;
};

std::string game_program(bool unprivileged) {
  std::string built = std::string(TAVEK_GAME_DIR) + "/tavek";
  if (!unprivileged) return built;
  static const ReachableProgram copy(built);
  return copy.path().string();
}

long status_field_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string wanted = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(wanted, 0) == 0) return std::strtol(line.c_str() + wanted.size(), nullptr, 10);
  }
  return -1;
}

}  // namespace

namespace {

// A pipe that children read until it ends before the game starts, so that
// games started together start at one moment; it ends when the parent
// closes its writing end.
struct Barrier {
  int read_fd = -1;
  int write_fd = -1;
};

StartedChild start_game(const std::vector<std::string>& args, const ProcessLimits& limits,
                        const Barrier& barrier) {
  const std::string program = game_program(limits.unprivileged || limits.player);
  return start_child([&] {
    if (barrier.read_fd >= 0) {
      ::close(barrier.write_fd);
      char byte;
      while (::read(barrier.read_fd, &byte, 1) < 0 && errno == EINTR) {
      }
      ::close(barrier.read_fd);
    }
    if (limits.unprivileged && !limits.player && !drop_privileges()) {
      std::perror("dropping privileges");
      ::_exit(kChildSetupFailed);
    }
    if (limits.player && !become(*limits.player)) {
      std::perror("becoming the player");
      ::_exit(kChildSetupFailed);
    }
    if (limits.file_size_bytes) {
      const rlimit limit{*limits.file_size_bytes, *limits.file_size_bytes};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kChildSetupFailed);
    }
    for (const std::string& variable : limits.environment) {
      ::putenv(const_cast<char*>(variable.c_str()));
    }
    // A pending alarm outlives exec, so it bounds the game itself.
    if (limits.seconds) ::alarm(*limits.seconds);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::perror("starting the game");
    ::_exit(kExecFailed);
  });
}

}  // namespace

ChildEnd finish_child(StartedChild child) {
  if (child.pid < 0) return {-1, "no child"};
  ChildEnd end;
  end.errors = read_all(child.errors_fd);
  ::close(child.errors_fd);
  int wait_status = 0;
  rusage usage{};
  while (::wait4(child.pid, &wait_status, 0, &usage) < 0 && errno == EINTR) {
  }
  end.status = end_status(wait_status);
  end.peak_memory_kb = usage.ru_maxrss;
  return end;
}

StartedChild start_game_process(const std::vector<std::string>& args, const ProcessLimits& limits) {
  return start_game(args, limits, {});
}

ChildEnd run_game_process(const std::vector<std::string>& args, const ProcessLimits& limits) {
  return finish_child(start_game_process(args, limits));
}

std::vector<ChildEnd> run_game_processes_at_once(const std::vector<std::vector<std::string>>& runs,
                                                 const ProcessLimits& limits) {
  int fds[2];
  if (::pipe(fds) != 0) return std::vector<ChildEnd>(runs.size(), {-1, "no pipe"});
  const Barrier barrier{fds[0], fds[1]};
  std::vector<StartedChild> children;
  children.reserve(runs.size());
  for (const std::vector<std::string>& args : runs) {
    children.push_back(start_game(args, limits, barrier));
  }
  ::close(barrier.read_fd);
  ::close(barrier.write_fd);  // every child reads the end of the pipe at once
  std::vector<ChildEnd> ends;
  ends.reserve(children.size());
  for (const StartedChild& child : children) ends.push_back(finish_child(child));
  return ends;
}

ChildEnd run_in_child(const std::function<int()>& body) {
  return fork_and_wait([&] { ::_exit(body()); });
}

std::size_t peak_memory_growth_kb(const std::function<void()>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return static_cast<std::size_t>(-1);
  const ChildEnd end = run_in_child([&] {
    ::close(pipe_fds[0]);
    // "5" sets the high-water mark of the resident memory back to what the
    // process holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before_kb = status_field_kb("VmRSS");
    body();
    const long growth_kb = status_field_kb("VmHWM") - before_kb;
    const std::string text = std::to_string(growth_kb);
    const bool sent =
        ::write(pipe_fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return sent ? 0 : 1;
  });
  ::close(pipe_fds[1]);
  const std::string text = read_all(pipe_fds[0]);
  ::close(pipe_fds[0]);
  if (end.status != 0 || text.empty()) return static_cast<std::size_t>(-1);
  return static_cast<std::size_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool become(const Player& player) {
  return ::setgroups(player.groups.size(), player.groups.data()) == 0 &&
         ::setresgid(player.gid, player.gid, player.gid) == 0 &&
         ::setresuid(player.uid, player.uid, player.uid) == 0;
}

}  // namespace tavek::testing
