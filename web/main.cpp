// The game on a web page. The page starts it once the player has pressed a
// key or tapped the screen, with the game folder packaged beside it and the
// flags of the page's address: ?seed=7&clock=12:00:00 becomes --seed 7
// --clock 12:00:00, read as the command line reads them. When the game ends
// the page may start it again, so everything here begins afresh each time.

#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/run_program.hpp"
#include "game/game.hpp"
#include "platform/web/web_platform.hpp"
#include "services/font.hpp"
#include "services/game_folder.hpp"
#include "shell/start_up.hpp"
#include "training/score_file.hpp"

namespace {

EM_JS(void, page_game_ended, (int status, const char* why),
      { Module.tavekPage.gameEnded(status, UTF8ToString(why)); });

constexpr int kBadFlags = 2;

}  // namespace

// The game's font, 256 glyphs of eight row bytes, for the page's own keys.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* tavek_font() { return tavek::kFont[0].data(); }

// A page whose hold on the best times lapsed while it slept, and which has
// taken it back, first merges: the kept folder has just been read back from
// the browser's storage with another tab's records, and `own_dir` holds this
// page's score file as it stood. Every record of this page's table that the
// kept one lacks takes its place there by the table's own rule, and the
// merged table replaces the game's score file as a save does, so the next
// save reads it. Returns 0, or 1 when either table could not be read.
extern "C" EMSCRIPTEN_KEEPALIVE int tavek_merge_best_times(const char* own_dir,
                                                           const char* kept_dir,
                                                           const char* game_dir) {
  try {
    const tavek::ScoreEntries own = tavek::read_score_file(tavek::GameFolder(own_dir));
    tavek::ScoreEntries merged = tavek::read_score_file(tavek::GameFolder(kept_dir));
    for (int k = 1; k <= tavek::kScoreEntries; ++k) {
      const tavek::ScoreEntry& entry = own[k];
      bool kept = false;
      for (int m = 1; m <= tavek::kScoreEntries && !kept; ++m) {
        kept = merged[m].time == entry.time && merged[m].name == entry.name;
      }
      const int place = kept ? 0 : tavek::find_score_place(merged, entry.time);
      if (place != 0) tavek::place_score(merged, place, entry);
    }
    tavek::save_score_file(tavek::GameFolder(game_dir), merged);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "tavek: the best times could not be merged: " << error.what() << "\n";
    return 1;
  }
}

int main(int argc, char** argv) {
  std::string error;
  const std::optional<tavek::AppOptions> options =
      tavek::parse_page_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    error = "tavek: " + error;
    std::cerr << error << "\n";
    page_game_ended(kBadFlags, error.c_str());
    return kBadFlags;
  }
  const std::string game_dir = options->game_dir.value_or(".");
  tavek::WindowSettings settings;
  settings.volume = options->volume;
  settings.mute = options->mute;
  settings.clock_s = options->clock_s;
  settings.game_dir = game_dir;
  const std::unique_ptr<tavek::Platform> platform = tavek::make_web_platform(settings, std::cerr);

  tavek::Device device(*platform, tavek::GameFolder(game_dir));
  if (options->seed) device.pin_seed(*options->seed);
  device.set_palette(options->palette);
  tavek::Game game(device);
  const int status = tavek::run_program(
      device, [&] { tavek::start_up(game); }, std::cerr);
  page_game_ended(status, "");
  return status;
}
