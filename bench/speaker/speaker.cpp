// The window's speaker with SDL's disk driver standing in for a sound card:
// for each size of the device's buffer, how long a tone started from silence
// takes to its first sound, and how often the sound thread wakes while it
// plays. The delay runs from start_tone() (which opens the device, as the
// game's first tone does) to the first sample that is not silent, as the
// driver hands it on: the time the device took to open, then that sample's
// place in the stream. Wake-ups are the context switches of every thread but
// this one, over the tone. Each size RUNS times (default 5), medians.
//
//   speaker [RUNS]

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_speaker.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kToneSeconds = 0.5;

// Context switches of this process's threads other than the calling one.
long other_threads_switches() {
  long total = 0;
  const std::string self = std::to_string(gettid());
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  while (const dirent* entry = readdir(tasks)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || name == self) continue;
    std::ifstream status("/proc/self/task/" + name + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::atol(line.substr(line.find(':') + 1).c_str());
      }
    }
  }
  closedir(tasks);
  return total;
}

struct Result {
  double delay_ms;
  double wakeups_per_s;
  double lead_ms;
};

Result measure(int samples, const std::string& file) {
  SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::ostringstream err;
  Result result{};
  {
    tavek::SdlSpeaker speaker(100, false, err, samples);
    const auto called = Clock::now();
    speaker.start_tone(440.0, kToneSeconds, 0.0);
    const double opened_s = std::chrono::duration<double>(Clock::now() - called).count();
    const long before = other_threads_switches();
    std::this_thread::sleep_for(std::chrono::duration<double>(kToneSeconds));
    result.wakeups_per_s = static_cast<double>(other_threads_switches() - before) / kToneSeconds;
    result.lead_ms = speaker.lead_s() * 1000.0;
    std::ifstream in(file, std::ios::binary);
    std::vector<float> stream;
    for (float sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
      stream.push_back(sample);
    }
    const auto first =
        std::find_if(stream.begin(), stream.end(), [](float v) { return std::fabs(v) > 1e-3f; });
    const double at_s = static_cast<double>(first - stream.begin()) / 48000.0;
    result.delay_ms = (opened_s + at_s) * 1000.0;
  }
  if (!err.str().empty()) std::cerr << err.str();
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  if (SDL_Init(0) != 0) return 2;
  const std::string file = "/tmp/tavek-bench-speaker-" + std::to_string(getpid()) + ".raw";
  std::printf(
      "| Buffer | Start to first sound | The speaker's lead | Wake-ups a second while a tone plays "
      "|\n");
  std::printf("|---|---|---|---|\n");
  for (const int samples : {256, 512, 1024, 2048}) {
    std::vector<double> delays, wakeups, leads;
    for (int run = 0; run < runs; ++run) {
      const Result r = measure(samples, file);
      delays.push_back(r.delay_ms);
      wakeups.push_back(r.wakeups_per_s);
      leads.push_back(r.lead_ms);
    }
    std::printf("| %d samples (%.1f ms) | %.1f ms | %.1f ms | %.0f |\n", samples,
                samples * 1000.0 / 48000.0, median(delays), median(leads), median(wakeups));
  }
  std::remove(file.c_str());
  SDL_Quit();
  return 0;
}
