// What a headless run costs for a long key script and a long wait: the
// game's peak resident memory and its CPU time, each beside the same game
// playing a one-key script in the same run (the anchor).
//   build/bench/headless_costs [REPEATS]
// Each case runs REPEATS times (3 by default); the table shows the least and
// the median.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  std::string script;
};

struct Cost {
  double rss_mib;
  double cpu_s;
  double wall_s;
};

std::string repeated(const std::string& line, int times) {
  std::string text;
  text.reserve(line.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

Cost run_game(const fs::path& script) {
  const std::string program = std::string(TAVEK_GAME_DIR) + "/tavek";
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    ::execl(program.c_str(), program.c_str(), "--headless", "--game-dir", TAVEK_GAME_DIR, "--keys",
            script.c_str(), static_cast<char*>(nullptr));
    std::perror("starting the game");
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double wall_s =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the game ended with status %d on %s\n", status, script.c_str());
    std::exit(1);
  }
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {usage.ru_maxrss / 1024.0, seconds(usage.ru_utime) + seconds(usage.ru_stime), wall_s};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const fs::path dir = fs::temp_directory_path() / ("tavek-costs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // "key Up" moves the main menu's cursor and beeps; every key is read.
  const std::vector<Case> cases = {
      {"anchor: one key", "key Esc\n"},
      {"200,000 keys (1.4 MB)", repeated("key Up\n", 200000) + "key Esc\n"},
      {"1,000,000 keys (7 MB)", repeated("key Up\n", 1000000) + "key Esc\n"},
      {"wait 86400 (a day)", "wait 86400\nkey Esc\n"},
  };
  std::printf("%-24s %10s %10s %10s %10s %10s\n", "script", "RSS min", "RSS med", "CPU min",
              "CPU med", "wall med");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const fs::path script = dir / ("case" + std::to_string(i) + ".keys");
    std::ofstream(script, std::ios::binary) << cases[i].script;
    std::vector<double> rss, cpu, wall;
    for (int r = 0; r < repeats; ++r) {
      const Cost cost = run_game(script);
      rss.push_back(cost.rss_mib);
      cpu.push_back(cost.cpu_s);
      wall.push_back(cost.wall_s);
    }
    std::printf("%-24s %6.1f MiB %6.1f MiB %8.3f s %8.3f s %8.3f s\n", cases[i].name,
                *std::min_element(rss.begin(), rss.end()), median(rss),
                *std::min_element(cpu.begin(), cpu.end()), median(cpu), median(wall));
  }
  fs::remove_all(dir);
  return 0;
}
