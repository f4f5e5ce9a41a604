// The game on a web page. The page starts it once the player has pressed a
// key, with the game folder packaged beside it and the flags of the page's
// address: ?seed=7&clock=12:00:00 becomes --seed 7 --clock 12:00:00.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "platform/web/web_platform.hpp"
#include "services/program.hpp"
#include "shell/start_up.hpp"

namespace {

EM_JS(void, page_game_ended, (int status), { Module.tavekPage.gameEnded(status); });

constexpr int kBadFlags = 2;

// The flags a page can be given; they mean what they mean on the command
// line.
struct PageFlags {
  std::string game_dir = ".";
  std::optional<float> seed;
  std::optional<double> clock_s;
  int volume = 50;
  bool mute = false;
};

std::optional<double> clock_of(const std::string& text) {
  int h = -1, m = -1, s = -1, cc = 0;
  char extra = 0;
  const int fields = std::sscanf(text.c_str(), "%2d:%2d:%2d.%2d%c", &h, &m, &s, &cc, &extra);
  const bool shape = text.size() == 8 ? fields == 3 : (text.size() == 11 && fields == 4);
  if (!shape || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || cc < 0) return {};
  return (h * 60 + m) * 60 + s + cc / 100.0;
}

std::optional<double> number_of(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return {};
  return value;
}

// Reads the flags, or says on `error` which one it cannot.
std::optional<PageFlags> read_flags(const std::vector<std::string>& args, std::string& error) {
  PageFlags flags;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--mute") {
      flags.mute = true;
      continue;
    }
    const bool takes_value =
        flag == "--game-dir" || flag == "--seed" || flag == "--clock" || flag == "--volume";
    if (!takes_value || i + 1 == args.size()) {
      error = takes_value ? flag + " needs a value" : "no flag " + flag + " on a page";
      return {};
    }
    const std::string& text = args[++i];
    const std::optional<double> number = number_of(text);
    if (flag == "--game-dir") {
      flags.game_dir = text;
    } else if (flag == "--seed" && number) {
      flags.seed = static_cast<float>(*number);
    } else if (flag == "--clock" && clock_of(text)) {
      flags.clock_s = clock_of(text);
    } else if (flag == "--volume" && number && *number >= 0 && *number <= 100) {
      flags.volume = static_cast<int>(*number);
    } else {
      error = flag + " cannot be \"" + text + "\"";
      return {};
    }
  }
  return flags;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<PageFlags> flags =
      read_flags(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!flags) {
    std::cerr << "tavek: " << error << "\n";
    page_game_ended(kBadFlags);
    return kBadFlags;
  }
  tavek::WindowSettings settings;
  settings.volume = flags->volume;
  settings.mute = flags->mute;
  settings.clock_s = flags->clock_s;
  settings.game_dir = flags->game_dir;
  const std::unique_ptr<tavek::Platform> platform = tavek::make_web_platform(settings, std::cerr);

  tavek::Device device(*platform, tavek::GameFolder(flags->game_dir));
  if (flags->seed) device.pin_seed(*flags->seed);
  tavek::Game game(device);
  const int status = tavek::run_program(
      device, [&] { tavek::start_up(game); }, std::cerr);
  page_game_ended(status);
  return status;
}
