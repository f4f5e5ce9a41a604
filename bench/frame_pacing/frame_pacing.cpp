// Times the window's frame pacer as an animation uses it: a step drawn, then
// wait_frame(), 350 times by default, which at 70 frames a second should take
// 5 s; `frame_pacing [FRAMES] [--fullscreen]`. Also
// tells what the animation costs: the CPU time of the whole process (every
// thread, the drawing library's included) for each second of it, after the
// same for a bare SDL window showing 70 whole frames a second.

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bare_blit.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "services/palette.hpp"

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 350;
  tavek::WindowSettings settings;
  settings.mute = true;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--fullscreen") {
      settings.fullscreen = true;
    } else {
      frames = std::max(2, std::atoi(argv[i]));
    }
  }
  run_bare_blit_anchor(5.0);
  std::unique_ptr<tavek::Platform> platform = tavek::make_sdl_platform(settings, std::cerr);
  if (!platform) return 2;

  tavek::Pixels pixels{};
  std::vector<double> at;
  at.reserve(frames + 1);
  platform->wait_frame();  // the schedule starts here
  at.push_back(platform->monotonic_s());
  const double cpu_before_s = cpu_seconds();
  for (int k = 0; k < frames; ++k) {
    // One step of an animation: a line grows across the screen.
    pixels[100 * tavek::kScreenWidth + k % tavek::kScreenWidth] = static_cast<std::uint8_t>(k);
    platform->present(
        tavek::Frame{pixels, tavek::vga_default_palette(), static_cast<std::uint64_t>(k + 1)});
    platform->wait_frame();
    at.push_back(platform->monotonic_s());
  }
  const double cpu_s = cpu_seconds() - cpu_before_s;
  const double total = at.back() - at.front();
  const double expected = frames / 70.0;
  double largest = 0, smallest = 1e9;
  std::size_t largest_at = 0;
  for (std::size_t i = 1; i < at.size(); ++i) {
    if (at[i] - at[i - 1] > largest) largest_at = i;
    largest = std::max(largest, at[i] - at[i - 1]);
    smallest = std::min(smallest, at[i] - at[i - 1]);
  }
  std::printf("%d frames in %.4f s (expected %.4f s, off by %+.3f %%)\n", frames, total, expected,
              100.0 * (total - expected) / expected);
  std::printf(
      "gaps between frames: largest %.2f ms (%.2f frames, before frame %zu), smallest %.2f ms\n",
      largest * 1000, largest * 70, largest_at, smallest * 1000);
  std::printf("CPU: %.3f s a second of animation (%.1f %% of a core), %.2f ms a frame\n",
              cpu_s / total, 100.0 * cpu_s / total, 1000.0 * cpu_s / frames);
  return 0;
}
