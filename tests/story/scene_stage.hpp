#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formats/regular_file.hpp"
#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "rounds/round_scene.hpp"
#include "services/game_folder.hpp"
#include "services/picture.hpp"
#include "story/level_scenes.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek::testing {

// Every pause of the scenes is timed on the PC's clock, read in whole ticks
// of 1/18.2 s, so it may run up to a tick short or long.
inline constexpr double kTickSlack_s = 1 / 18.2 + 0.002;

// A game in a scratch folder holding the built level and crash pictures, with
// a keyboard the test drives. It keeps every screen the player could have
// seen, with the time and the frame count at which it was shown.
struct SceneStage {
  struct Shown {
    double at_s;
    int frames;      // frames waited in the scene so far
    bool new_frame;  // shown as the frame that ended a wait for the retrace
    Pixels pixels;
  };

  SceneStage() : game(d.device) {
    for (int level = 1; level <= kLevels; ++level) {
      copy_picture("level" + std::to_string(level) + ".lev");
    }
    copy_picture("blam.vkd");
    d.platform.on_tick([this](double now_s) { note_screen(now_s); });
  }

  void copy_picture(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(TAVEK_GAME_DIR) / name,
                               d.folder.path() / name);
  }

  // Plays the scene and notes when it started and ended.
  void play(int number) {
    started_s = now();
    frames_before = d.platform.frames_waited();
    play_level_scene(game, number);
    ended_s = now();
  }

  double now() { return d.platform.monotonic_s(); }
  int frames() const { return d.platform.frames_waited() - frames_before; }
  const Framebuffer& screen() const { return d.device.screen(); }
  std::string row(int r) const { return row_text(screen(), r); }

  // A picture of the folder as load_picture would show it.
  Pixels picture(const std::string& name) const {
    Framebuffer fb;
    const auto bytes = read_file_bytes(d.folder.path() / name);
    if (bytes) load_picture_bytes(fb, *bytes);
    return fb.pixels();
  }

  // The first screen shown that satisfies `is`, from `from` on; nullptr if none.
  template <typename Pred>
  const Shown* first_shown(Pred is, const Shown* from = nullptr) const {
    for (const Shown& s : shown) {
      if (from && &s <= from) continue;
      if (is(s)) return &s;
    }
    return nullptr;
  }
  // How long a shown screen stayed: until the next change, or the scene's end.
  double lasted_s(const Shown* s) const {
    const Shown* next = s + 1;
    return (next < shown.data() + shown.size() ? next->at_s : ended_s) - s->at_s;
  }

  // Every tone played, as (frequency, ticks).
  Tones tones() const { return played_tones(d.platform); }

  HeadlessDevice d;
  Game game;
  std::vector<Shown> shown;
  double started_s = 0;
  double ended_s = 0;
  int frames_before = 0;

 private:
  void note_screen(double now_s) {
    const Framebuffer& fb = d.device.screen();
    const int frames_now = d.platform.frames_waited();
    const bool new_frame = frames_now != m_frames;
    m_frames = frames_now;
    if (fb.version() == m_version) return;
    m_version = fb.version();
    shown.push_back({now_s, frames_now - frames_before, new_frame, fb.pixels()});
  }
  std::uint64_t m_version = ~std::uint64_t{0};
  int m_frames = 0;
};

// A screen that was shown, to read back.
inline Framebuffer screen_of(const SceneStage::Shown& s) {
  Framebuffer fb;
  fb.memory() = s.pixels;
  return fb;
}

}  // namespace tavek::testing
