// The soak: the headless game played by seeded random players, run after run,
// through every mode. After every run the score file must still read as
// fifteen ascending entries, and the run must have ended: normally, when its
// keys were used up or the player left. A run that fails prints its seed and
// leaves its key script beside, which replays it in the game itself.
//
//   tavek_soak --seed N (--runs R | --seconds S) [--keys-per-run K] --game-dir DIR
//   tavek_soak --write-script SEED FILE [--shot FILE] [--keys-per-run K] --game-dir DIR

#include <unistd.h>

#include <algorithm>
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

#include "app/run_program.hpp"
#include "formats/regular_file.hpp"
#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/screen_file.hpp"
#include "services/device.hpp"
#include "services/game_folder.hpp"
#include "shell/start_up.hpp"
#include "soak/random_player.hpp"
#include "soak/soak_watch.hpp"
#include "text/ascii.hpp"
#include "training/score_file.hpp"

// The sanitizers' runtime spells it so; weak, so a plain build links without it.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace tavek::soak {
namespace {

constexpr int kBadUsage = 2;
constexpr long kDefaultKeysPerRun = 2000;
// A run of a few thousand keys takes well under a second; one that runs this
// long is spinning without waiting on anything.
constexpr unsigned kRunWallLimit_s = 120;

struct SoakOptions {
  std::uint64_t seed = 1;
  std::optional<long> runs;
  std::optional<double> seconds;
  long keys_per_run = kDefaultKeysPerRun;
  std::filesystem::path game_dir;
  // --write-script: the one run to write, and where; and its last screen.
  std::optional<std::pair<std::uint64_t, std::string>> write_script;
  std::optional<std::string> shot;
};

// What a crash or the watchdog prints: the seed of the run in progress,
// written before each run so that a signal handler can write it as it stands.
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

void set_failure_note(std::uint64_t seed, long keys, const std::filesystem::path& game_dir) {
  const auto s = static_cast<unsigned long long>(seed);
  std::snprintf(g_failure_note, sizeof g_failure_note,
                "soak: the run of seed %llu failed; write its key script and replay it with\n"
                "  tavek_soak --write-script %llu soak-%llu.keys --keys-per-run %ld --game-dir %s\n"
                "  tavek --headless --game-dir COPY_OF_%s --keys soak-%llu.keys\n",
                s, s, s, keys, game_dir.c_str(), game_dir.c_str(), s);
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
        options.keys_per_run = std::stol(args[++i]);
      } else if (flag == "--game-dir" && has_value) {
        options.game_dir = args[++i];
      } else if (flag == "--shot" && has_value) {
        options.shot = args[++i];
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
  if (options.game_dir.empty() || options.keys_per_run < 0) return std::nullopt;
  if (!options.write_script && !options.runs && !options.seconds) return std::nullopt;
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

// The game folder a run plays in: the built one's files, with its score file
// put back before every run so that the seed alone replays a run.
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
  SoakFolder(const SoakFolder&) = delete;
  SoakFolder& operator=(const SoakFolder&) = delete;

  void reset_scores() const {
    std::filesystem::remove(m_dir / "Scores.VKD.new");
    std::filesystem::copy_file(m_source / kScoreFileName, m_dir / kScoreFileName,
                               std::filesystem::copy_options::overwrite_existing);
  }
  bool scores_changed() const {
    return read_file_bytes(m_dir / kScoreFileName) != read_file_bytes(m_source / kScoreFileName);
  }
  const std::filesystem::path& dir() const { return m_dir; }

 private:
  std::filesystem::path m_source;
  std::filesystem::path m_dir;
};

struct RunEnd {
  std::string problem;  // empty when the run passed
  SoakTally tally;
  std::string script;  // the key script that replays the run
};

// One run of the player of `seed`. Its key script also goes to `keys_out`
// line by line, and its last screen to `shot`, when they are given.
RunEnd play_one_run(const SoakFolder& folder, std::uint64_t seed, long keys,
                    std::ostream* keys_out = nullptr, const std::string* shot = nullptr) {
  folder.reset_scores();
  RandomPlayer player(seed);
  if (keys_out) *keys_out << player.script_head() << std::flush;
  HeadlessPlatform::Options settings;
  settings.clock_s = player.clock_s();
  settings.end_when_script_used_up = false;
  settings.shot_dir = folder.dir();
  HeadlessPlatform headless(std::move(settings));
  const Game* shown = nullptr;
  int furthest_level = 0;
  SoakWatch watch(headless, keys, [&] {
    furthest_level = std::max(furthest_level, shown->Campaign.CurrentLevel);
    return player.next_key(*shown);
  });
  if (keys_out) watch.write_keys_to(*keys_out);
  Device device(watch, GameFolder(folder.dir()));
  watch.watch(device.screen());
  device.pin_seed(player.game_seed());
  Game game(device);
  shown = &game;

  RunEnd end;
  std::ostringstream errors;
  int status = 0;
  try {
    status = run_program(
        device, [&] { start_up(game); }, errors);
  } catch (const SoakHang& hang) {
    end.problem = hang.what();
  }
  end.script = player.script_head() + watch.keys_typed();
  if (shot) {
    std::string error;
    if (!write_screen_file(*shot, device.frame(), error)) end.problem = error;
  }
  if (!end.problem.empty()) return end;
  if (status != 0) {
    end.problem = "the game ended with status " + std::to_string(status) + ": " + errors.str();
    return end;
  }
  end.problem = score_file_problem(folder.dir() / kScoreFileName);
  end.tally = watch.tally();
  end.tally.runs_with_records = folder.scores_changed();
  if (furthest_level > 0) end.tally.furthest_levels[furthest_level] = 1;
  return end;
}

void print_tally(const SoakTally& tally, long runs, std::uint64_t first_seed, double wall_s) {
  std::cout << "soak: " << runs << " runs from seed " << first_seed << " (seeds " << first_seed
            << " to " << first_seed + static_cast<std::uint64_t>(runs) - 1 << "), " << tally.keys
            << " keys, " << tally.rounds_decided << " rounds decided (" << tally.rounds_won
            << " won), " << static_cast<long>(wall_s) << " s\n";
  std::cout << "soak: " << tally.runs_with_records << " runs saved a new table of best times, "
            << tally.campaigns_won << " campaigns were won to the end\n";
  std::cout << "soak: runs by the furthest story level they reached:";
  for (const auto& [level, count] : tally.furthest_levels) {
    std::cout << " level " << level << ": " << count << ";";
  }
  std::cout << "\nsoak: menu items chosen:\n";
  for (const auto& [mode, count] : tally.modes) std::cout << "  " << mode << ": " << count << "\n";
  std::cout << "soak: Play chosen in the mode menus:\n";
  for (const auto& [mode, count] : tally.plays) std::cout << "  " << mode << ": " << count << "\n";
}

// Plays the one run and writes its key script as it goes.
int write_one_script(const SoakOptions& options) {
  const auto& [seed, path] = *options.write_script;
  const SoakFolder folder(options.game_dir);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string* shot = options.shot ? &*options.shot : nullptr;
  const RunEnd end = play_one_run(folder, seed, options.keys_per_run, &out, shot);
  if (!end.problem.empty()) {
    std::cerr << "soak: the run of seed " << seed << " fails: " << end.problem << "\n";
    return 1;
  }
  return 0;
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
    set_failure_note(seed, options.keys_per_run, options.game_dir);
    ::alarm(kRunWallLimit_s);
    const RunEnd end = play_one_run(folder, seed, options.keys_per_run);
    ::alarm(0);
    ++runs;
    if (!end.problem.empty()) {
      const std::string script = "soak-" + std::to_string(seed) + ".keys";
      std::ofstream(script, std::ios::binary) << end.script;
      std::cerr << "soak: " << end.problem << "\n"
                << g_failure_note << "soak: wrote " << script << "\n";
      print_tally(tally, runs, options.seed, elapsed_s());
      return 1;
    }
    tally.add(end.tally);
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
                 "       tavek_soak --write-script SEED FILE [--shot FILE] [--keys-per-run K] "
                 "--game-dir DIR\n";
    return tavek::soak::kBadUsage;
  }
  if (options->write_script) return tavek::soak::write_one_script(*options);
  return tavek::soak::soak(*options);
}
