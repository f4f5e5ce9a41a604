#pragma once
#include <string>
#include <vector>

#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek::testing {

// The colours of the two made-up intro pictures, which the title screen never uses.
inline constexpr int kStarsColour = 5;
inline constexpr int kLogoColour = 14;

// A whole run of the game in a scratch folder that holds the shipped phrase
// and score files and two plain intro pictures, driven by a key script.
struct ShellRun {
  explicit ShellRun(const std::string& script);

  // start_up under run_program; returns the exit status.
  int run();

  const Framebuffer& screen() const { return d.device.screen(); }
  // The beeps of the run.
  int tone_count() const { return static_cast<int>(d.platform.tones().size()); }

  // Replaces the phrase file with these lines, CR LF ended.
  void write_phrase_file(const std::vector<std::string>& lines) const;

  HeadlessDevice d;
  Game game{d.device};
};

// The shipped phrase file's lines.
std::vector<std::string> shipped_phrase_lines();

// A key script of one "key" directive per name: {"Down", "Enter"}.
std::string keys(const std::vector<std::string>& names);

// The menu item the cursor arrow stands beside (70 + 16 (n - 1) pixels from
// the top, at x 30), or 0 when the arrow is nowhere. Fails the test when the
// cursor column holds more than one arrow or stray pixels.
int cursor_item(const Framebuffer& fb);

// The screen of a run that ends as soon as the title screen is up.
Pixels fresh_title_screen();

}  // namespace tavek::testing
