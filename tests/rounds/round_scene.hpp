#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "formats/picture_file.hpp"
#include "game/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "rounds/menu_cursor.hpp"
#include "support/headless_device.hpp"
#include "support/screen_reader.hpp"

namespace tavek::testing {

using Tones = std::vector<std::pair<double, double>>;

// Every tone the platform played, as (frequency, ticks rounded to a
// thousandth).
inline Tones played_tones(const HeadlessPlatform& platform) {
  Tones played;
  for (const ToneRecord& tone : platform.tones()) {
    played.emplace_back(tone.frequency_hz, std::round(tone.duration_ticks * 1000) / 1000);
  }
  return played;
}

// A game over a headless device whose keys come from a key script. When the
// script is used up and the game looks for another key the program ends, so
// a test that stops typing mid-round sees ProgramEnd and then the state the
// round was in.
struct RoundScene {
  explicit RoundScene(const std::string& script = "", double clock_s = 12 * 3600.0)
      : d(HeadlessDevice::script_options(script, clock_s)), game(d.device) {}

  // A background picture of one colour as "Back.vkd", so that drawings over
  // it can be told from it.
  void write_background(int colour = 3) const {
    Pixels pixels;
    pixels.fill(static_cast<std::uint8_t>(colour));
    const std::vector<std::uint8_t> bytes = encode_picture_file(pixels);
    d.folder.write("Back.vkd", std::string(bytes.begin(), bytes.end()));
  }

  // The menu cursor as start-up draws and grabs it, on a cleared screen.
  void make_menu_cursor() {
    tavek::make_menu_cursor(game);
    game.device.clear_screen();
  }

  const Framebuffer& screen() const { return d.device.screen(); }
  std::string row(int r) const { return row_text(screen(), r); }
  // The text left of the gallows box (columns 1 to 25), without trailing
  // blanks: rows 7 to 19 run through the box.
  std::string left_text(int r) const {
    std::string text = cell_text(screen(), r, 1, 25);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  int colour_at(int r, int column) const { return cell_colour(screen(), r, column); }

  // Every tone played, as (frequency, ticks).
  Tones tones() const { return played_tones(d.platform); }

  HeadlessDevice d;
  Game game;
};

}  // namespace tavek::testing
