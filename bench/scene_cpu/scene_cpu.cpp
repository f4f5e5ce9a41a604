// What the story's animations cost in a real window: plays the level scenes
// with the longest animations on the built game folder's pictures, paced by
// the display at 70 frames a second, and reports the CPU time of the whole
// process (every thread) over each scene's animated stretch, from its first
// frame to its last, after the same for a bare SDL window showing 70 whole
// frames a second. `scene_cpu [SCENE ...]` (default 6, 10, 4 and 8).

#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bare_blit.hpp"
#include "game/game.hpp"
#include "platform/platform_wrapper.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "services/game_folder.hpp"
#include "story/level_scenes.hpp"

namespace tavek {
namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The window platform, noting the time and the CPU used at every frame.
class FrameWatch : public PlatformWrapper {
 public:
  explicit FrameWatch(Platform& inner) : PlatformWrapper(inner) {}

  void wait_frame() override {
    inner().wait_frame();
    m_frames.push_back({inner().monotonic_s(), cpu_seconds()});
  }

  struct Mark {
    double at_s, cpu_s;
  };
  std::vector<Mark>& frames() { return m_frames; }

 private:
  std::vector<Mark> m_frames;
};

}  // namespace
}  // namespace tavek

int main(int argc, char** argv) {
  using namespace tavek;
  std::vector<int> scenes;
  for (int i = 1; i < argc; ++i) scenes.push_back(std::atoi(argv[i]));
  if (scenes.empty()) scenes = {6, 10, 4, 8};

  run_bare_blit_anchor(5.0);
  WindowSettings settings;
  settings.mute = true;
  std::unique_ptr<Platform> window = make_sdl_platform(settings, std::cerr);
  if (!window) return 2;
  FrameWatch watch(*window);
  Device device(watch, GameFolder(TAVEK_GAME_DIR));
  Game game(device);

  std::printf("| Scene | Frames | Animated for | CPU of one core |\n|---|---|---|---|\n");
  for (int scene : scenes) {
    watch.frames().clear();
    play_level_scene(game, scene);
    const auto& marks = watch.frames();
    if (marks.size() < 2) {
      std::printf("| %d | %zu | - | - |\n", scene, marks.size());
      continue;
    }
    const double span_s = marks.back().at_s - marks.front().at_s;
    const double cpu_s = marks.back().cpu_s - marks.front().cpu_s;
    std::printf("| %d | %zu | %.3f s | %.1f %% |\n", scene, marks.size(), span_s,
                100.0 * cpu_s / span_s);
  }
  return 0;
}
