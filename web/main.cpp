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
#include "game/game.hpp"
#include "platform/web/web_platform.hpp"
#include "services/font.hpp"
#include "services/program.hpp"
#include "shell/start_up.hpp"

namespace {

EM_JS(void, page_game_ended, (int status, const char* why),
      { Module.tavekPage.gameEnded(status, UTF8ToString(why)); });

constexpr int kBadFlags = 2;

}  // namespace

// The game's font, 256 glyphs of eight row bytes, for the page's own keys.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* tavek_font() { return tavek::kFont[0].data(); }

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
