// The soak: the headless game played by a seeded random player, run after
// run, through every mode. After every run the score file must still read as
// fifteen ascending entries, and the run must have ended: normally, when its
// keys were used up or the player left. A run that fails prints its seed and
// leaves its key script beside, so it replays in the game itself:
//
//   tavek_soak --seed N --runs R | --seconds S [--keys-per-run K] --game-dir DIR
//   tavek_soak --write-script SEED FILE [--keys-per-run K]

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "services/device.hpp"
#include "services/game_folder.hpp"
#include "services/program.hpp"
#include "shell/start_up.hpp"
#include "soak/random_player.hpp"
#include "soak/soak_watch.hpp"
#include "training/score_file.hpp"

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace tavek::soak {
namespace {

constexpr int kBadUsage = 2;
constexpr int kDefaultKeysPerRun = 2000;
// A run of a few thousand keys takes well under a second; one that runs this
// long is spinning without waiting on anything.
constexpr unsigned kRunWallLimit_s = 120;

struct SoakOptions {
  std::uint64_t seed = 1;
  std::optional<long> runs;
  std::optional<double> seconds;
  int keys_per_run = kDefaultKeysPerRun;
  std::filesystem::path game_dir;
  std::optional<std::pair<std::uint64_t, std::string>> write_script;
};

// What a crash or a watchdog prints: the seed of the run in progress, written
// before each run so that a signal handler can write it as it stands.
char g_failure_note[512] = "soak: failed before the first run\n";

void print_failure_note() {
  const ssize_t ignored = ::write(STDERR_FILENO, g_failure_note, std::strlen(g_failure_note));
  (void)ignored;
}

extern "C" void on_fatal_signal(int signal_number) {
  print_failure_note();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

extern "C" void on_watchdog(int) {
  const char hung[] = "soak: the run went on past its wall-clock limit without waiting\n";
  const ssize_t ignored = ::write(STDERR_FILENO, hung, sizeof hung - 1);
  (void)ignored;
  print_failure_note();
  ::_exit(1);
}

void set_failure_note(std::uint64_t seed, int keys) {
  std::snprintf(g_failure_note, sizeof g_failure_note,
                "soak: the run of seed %llu failed; replay it with\n"
                "  tavek_soak --write-script %llu soak-%llu.keys --keys-per-run %d\n"
                "  tavek --headless --game-dir COPY_OF_GAME_FOLDER --keys soak-%llu.keys\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed), keys, static_cast<unsigned long long>(seed));
}

void watch_for_crashes() {
  for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(s, on_fatal_signal);
  std::signal(SIGALRM, on_watchdog);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(print_failure_note);
}

std::optional<SoakOptions> parse(int argc, char** argv) {
  SoakOptions options;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    const bool has_value = i + 1 < args.size();
    try {
      if (flag == "--seed" && has_value) {
        options.seed = std::stoull(args[++i]);
      } else if (flag == "--runs" && has_value) {
        options.runs = std::stol(args[++i]);
      } else if (flag == "--seconds" && has_value) {
        options.seconds = std::stod(args[++i]);
      } else if (flag == "--keys-per-run" && has_value) {
        options.keys_per_run = std::stoi(args[++i]);
      } else if (flag == "--game-dir" && has_value) {
        options.game_dir = args[++i];
      } else if (flag == "--write-script" && i + 2 < args.size()) {
        options.write_script = {std::stoull(args[i + 1]), args[i + 2]};
        i += 2;
      } else {
        return std::nullopt;
      }
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (options.write_script) return options;
  if ((!options.runs && !options.seconds) || options.game_dir.empty()) return std::nullopt;
  return options;
}

// Why the score file no longer reads as fifteen ascending entries, or "".
std::string score_file_problem(const std::filesystem::path& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = read_file_bytes(path);
  if (!bytes) return "the score file is missing";
  const std::string text(bytes->begin(), bytes->end());
  std::size_t line_ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    if (i == 0 || text[i - 1] != '\r') return "the score file has a line without CR LF";
    ++line_ends;
  }
  const std::vector<std::string> lines = split_lines(text);
  if (line_ends != lines.size() || lines.size() != 2 * kScoreEntries) {
    return "the score file has " + std::to_string(lines.size()) + " lines, not 30";
  }
  for (int k = 1; k <= kScoreEntries; ++k) {
    const std::string& line = lines[k - 1];
    if (parse_score_time(line) == kUnreadableScoreTime && line.find("32767") == std::string::npos) {
      return "time line " + std::to_string(k) + " does not read: \"" + line + "\"";
    }
    if (k > 1 && parse_score_time(line) < parse_score_time(lines[k - 2])) {
      return "the times are not ascending at entry " + std::to_string(k);
    }
    const std::string name = parse_score_name(lines[kScoreEntries + k - 1]);
    if (name.size() > 3) return "name " + std::to_string(k) + " is longer than three characters";
  }
  return "";
}

// The game folder a run plays in: the built one's files, with the default
// score file put back before every run so that the seed alone replays it.
class SoakFolder {
 public:
  explicit SoakFolder(const std::filesystem::path& source)
      : m_source(source),
        m_dir(std::filesystem::temp_directory_path() /
              ("tavek-soak-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_dir);
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
      if (entry.is_regular_file() && entry.path().filename() != "tavek") {
        std::filesystem::copy_file(entry.path(), m_dir / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
  }
  ~SoakFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  void reset_scores() const {
    std::filesystem::remove(m_dir / "Scores.VKD.new");
    std::filesystem::copy_file(m_source / kScoreFileName, m_dir / kScoreFileName,
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::filesystem::path& dir() const { return m_dir; }

 private:
  std::filesystem::path m_source;
  std::filesystem::path m_dir;
};

// One run; returns why it failed, or "".
std::string play_one_run(const SoakFolder& folder, std::uint64_t seed, int keys, SoakTally& tally) {
  folder.reset_scores();
  const KeyScript script = parse_key_script(random_player_script(seed, keys));
  HeadlessPlatform::Options settings;
  settings.script = script;
  settings.clock_s = script.clock_s.value_or(0);
  settings.shot_dir = folder.dir();
  HeadlessPlatform headless(std::move(settings));
  SoakWatch watch(headless);
  Device device(watch, GameFolder(folder.dir()));
  watch.watch(device.screen());
  device.pin_seed(script.seed.value_or(0));
  Game game(device);
  std::ostringstream errors;
  int status = 0;
  try {
    status = run_program(
        device, [&] { start_up(game); }, errors);
  } catch (const SoakHang& hang) {
    return hang.what();
  }
  tally.add(watch.tally());
  if (status != 0) {
    return "the game ended with status " + std::to_string(status) + ": " + errors.str();
  }
  return score_file_problem(folder.dir() / kScoreFileName);
}

void write_script(std::uint64_t seed, int keys, const std::string& path) {
  std::ofstream(path, std::ios::binary) << random_player_script(seed, keys);
}

void print_tally(const SoakTally& tally, long runs, std::uint64_t first_seed, double wall_s) {
  std::cout << "soak: " << runs << " runs from seed " << first_seed << " (seeds " << first_seed
            << " to " << first_seed + static_cast<std::uint64_t>(runs) - 1 << "), " << tally.keys
            << " keys, " << tally.rounds_decided << " rounds decided (" << tally.rounds_won
            << " won), " << static_cast<long>(wall_s) << " s\n";
  std::cout << "soak: menu items chosen:\n";
  for (const auto& [mode, count] : tally.modes) std::cout << "  " << mode << ": " << count << "\n";
  std::cout << "soak: Play chosen in the mode menus:\n";
  for (const auto& [mode, count] : tally.plays) std::cout << "  " << mode << ": " << count << "\n";
}

int soak(const SoakOptions& options) {
  watch_for_crashes();
  const SoakFolder folder(options.game_dir);
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed_s = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  SoakTally tally;
  long runs = 0;
  while ((!options.runs || runs < *options.runs) &&
         (!options.seconds || elapsed_s() < *options.seconds)) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(runs);
    set_failure_note(seed, options.keys_per_run);
    ::alarm(kRunWallLimit_s);
    const std::string problem = play_one_run(folder, seed, options.keys_per_run, tally);
    ::alarm(0);
    ++runs;
    if (!problem.empty()) {
      const std::string script = "soak-" + std::to_string(seed) + ".keys";
      write_script(seed, options.keys_per_run, script);
      std::cerr << "soak: " << problem << "\n"
                << g_failure_note << "soak: wrote " << script << "\n";
      print_tally(tally, runs, options.seed, elapsed_s());
      return 1;
    }
  }
  print_tally(tally, runs, options.seed, elapsed_s());
  return 0;
}

}  // namespace
}  // namespace tavek::soak

int main(int argc, char** argv) {
  const std::optional<tavek::soak::SoakOptions> options = tavek::soak::parse(argc, argv);
  if (!options) {
    std::cerr << "usage: tavek_soak --seed N (--runs R | --seconds S) [--keys-per-run K] "
                 "--game-dir DIR\n"
                 "       tavek_soak --write-script SEED FILE [--keys-per-run K]\n";
    return tavek::soak::kBadUsage;
  }
  if (options->write_script) {
    tavek::soak::write_script(options->write_script->first, options->keys_per_run,
                              options->write_script->second);
    return 0;
  }
  return tavek::soak::soak(*options);
}
