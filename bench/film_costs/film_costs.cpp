// What filming a run costs, by the kind of film: the built game plays one key
// script unfilmed (the anchor), as a film of PNG files, as one animated PNG
// and as a film of .vkd files, round after round, each kind once a round so
// that the machine's load falls on all alike. A frame's cost is its share
// of the CPU time the film adds to the anchor's run.
//   build/bench/film_costs [ROUNDS] [KEY SCRIPT]
// ROUNDS is 9 by default, the script docs/bridge.keys; GAME_DIR=DIR measures
// another build's game folder (a build without animated PNGs fails its
// kind). Where ffmpeg is on the PATH, it makes its own animated PNG of the
// PNG frames, each shown to the next one's time as the game's is, for the
// bytes.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Cost {
  double cpu_s;
  long page_faults;
};

std::string game_dir() {
  const char* dir = std::getenv("GAME_DIR");
  return dir && *dir ? dir : TAVEK_GAME_DIR;
}

// The CPU time and the page faults of one run; nullopt if it failed.
std::optional<Cost> run_game(const std::string& script,
                             const std::vector<std::string>& film_flags) {
  const std::string program = game_dir() + "/tavek";
  std::vector<std::string> args = {program,    "--headless", "--game-dir",
                                   game_dir(), "--keys",     script};
  args.insert(args.end(), film_flags.begin(), film_flags.end());
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv(program.c_str(), argv.data());
    std::perror("starting the game");
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return Cost{seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_minflt};
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::uintmax_t bytes_in(const fs::path& path) {
  if (fs::is_regular_file(path)) return fs::file_size(path);
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(path)) total += entry.file_size();
  return total;
}

struct Kind {
  const char* name;
  std::vector<std::string> flags;
  fs::path output;  // what it writes, to be measured and removed each round
  std::vector<double> cpu_s;
  std::vector<double> faults;
};

// ffmpeg's animated PNG of the PNG frames, each shown until the next one's
// time and the last for two seconds, as the game's film shows them; 0
// without ffmpeg.
std::uintmax_t ffmpeg_apng_bytes(const fs::path& frames, const fs::path& dir) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return 0;
  std::ifstream list(frames / "frames.txt");
  std::ofstream concat(dir / "concat.txt");
  std::string name, last;
  double at_s = 0, last_s = 0;
  while (list >> name >> at_s) {
    if (!last.empty())
      concat << "file '" << (frames / last).string() << "'\nduration " << at_s - last_s << "\n";
    last = name;
    last_s = at_s;
  }
  concat << "file '" << (frames / last).string() << "'\nduration 2\nfile '"
         << (frames / last).string() << "'\n";
  concat.close();
  const fs::path out = dir / "ffmpeg.png";
  const std::string command = "ffmpeg -v error -y -f concat -safe 0 -i " +
                              (dir / "concat.txt").string() + " -r 70 -plays 0 -f apng " +
                              out.string();
  if (std::system(command.c_str()) != 0) return 0;
  return fs::file_size(out);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const std::string script =
      argc > 2 ? argv[2] : std::string(TAVEK_SOURCE_DIR) + "/docs/bridge.keys";
  const fs::path dir = fs::temp_directory_path() / ("tavek-film-" + std::to_string(::getpid()));
  fs::create_directories(dir / "png");
  fs::create_directories(dir / "vkd");
  std::vector<Kind> kinds = {
      {"unfilmed (the anchor)", {}, {}, {}, {}},
      {"PNG files", {"--frames", (dir / "png" / "%05d.png").string()}, dir / "png", {}, {}},
      {"one animated PNG", {"--frames", (dir / "film.png").string()}, dir / "film.png", {}, {}},
      {".vkd files", {"--frames", (dir / "vkd" / "%05d.vkd").string()}, dir / "vkd", {}, {}},
  };
  std::vector<std::uintmax_t> bytes(kinds.size(), 0);
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const std::optional<Cost> cost = run_game(script, kinds[k].flags);
      if (!cost) continue;
      kinds[k].cpu_s.push_back(cost->cpu_s);
      kinds[k].faults.push_back(static_cast<double>(cost->page_faults));
      if (!kinds[k].output.empty()) bytes[k] = bytes_in(kinds[k].output);
    }
  }
  int frames = 0;
  {
    std::ifstream list(dir / "vkd" / "frames.txt");
    for (std::string line; std::getline(list, line);) ++frames;
  }
  const std::uintmax_t ffmpeg_bytes = ffmpeg_apng_bytes(dir / "png", dir);

  std::printf("%d frames, %d rounds, medians\n", frames, rounds);
  std::printf("%-22s %10s %12s %12s %10s %12s\n", "film", "CPU", "a frame", "/ .vkd", "faults",
              "bytes");
  const double anchor_s = median(kinds[0].cpu_s);
  const double vkd_frame_s = (median(kinds[3].cpu_s) - anchor_s) / frames;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k].cpu_s.empty()) {
      std::printf("%-22s failed in every round\n", kinds[k].name);
      continue;
    }
    const double frame_s = (median(kinds[k].cpu_s) - anchor_s) / frames;
    std::printf("%-22s %8.1f ms %9.3f ms %12.2f %10.0f %12ju\n", kinds[k].name,
                median(kinds[k].cpu_s) * 1e3, k == 0 ? 0.0 : frame_s * 1e3,
                k == 0 ? 0.0 : frame_s / vkd_frame_s, median(kinds[k].faults), bytes[k]);
  }
  if (ffmpeg_bytes > 0 && bytes[2] > 0) {
    std::printf("ffmpeg's animated PNG of the PNG frames: %ju bytes; the game's is %.3f of it\n",
                ffmpeg_bytes, static_cast<double>(bytes[2]) / static_cast<double>(ffmpeg_bytes));
  } else {
    std::printf("no ffmpeg here to compare the animated PNG with\n");
  }
  fs::remove_all(dir);
  return 0;
}
