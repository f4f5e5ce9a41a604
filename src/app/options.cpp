#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/key_script.hpp"

namespace tavek {

const char* usage_text() {
  return "usage: tavek [--headless] [--game-dir DIR] [--keys FILE] [--seed N]\n"
         "             [--clock HH:MM:SS[.CC]] [--shot-on-exit FILE] [--sound-log FILE]\n"
         "             [--record FILE] [--aspect crt|square] [--fullscreen | --window]\n"
         "             [--volume N] [--mute] [--help] [--version]\n"
         "\n"
         "  --headless           run without a window, at full speed on a virtual clock\n"
         "  --game-dir DIR       the folder with the data files and the score file\n"
         "  --keys FILE          play a key script (in the window: at real speed)\n"
         "  --seed N             seed the random numbers with N instead of the clock\n"
         "  --clock HH:MM:SS     the time of day at which the virtual clock starts\n"
         "  --shot-on-exit FILE  write the last screen to FILE (.png or .vkd)\n"
         "  --sound-log FILE     write one line per tone: start, frequency, ticks\n"
         "  --record FILE        write the keys played as a key script\n"
         "  --aspect crt|square  pixels 1.2 times as tall as wide, as on the CRT (the\n"
         "                       default), or square\n"
         "  --fullscreen         start in full screen (Alt+Enter or F11 switches)\n"
         "  --window             start in a window (the default)\n"
         "  --volume N           the speaker's volume, 0 to 100 (default 50)\n"
         "  --mute               no sound\n";
}

std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error) {
  AppOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--version") {
      options.version = true;
    } else if (flag == "--fullscreen" || flag == "--window") {
      options.fullscreen = flag == "--fullscreen";
    } else if (flag == "--mute") {
      options.mute = true;
    } else if (flag == "--aspect") {
      const std::optional<std::string> text = value();
      if (!text) return std::nullopt;
      if (*text != "crt" && *text != "square") {
        error = "--aspect needs crt or square, not \"" + *text + "\"";
        return std::nullopt;
      }
      options.square_pixels = *text == "square";
    } else if (flag == "--volume") {
      const std::optional<std::string> text = value();
      if (!text) return std::nullopt;
      int volume = -1;
      const auto [end, code] = std::from_chars(text->data(), text->data() + text->size(), volume);
      if (code != std::errc() || end != text->data() + text->size() || volume < 0 || volume > 100) {
        error = "--volume needs a whole number from 0 to 100, not \"" + *text + "\"";
        return std::nullopt;
      }
      options.volume = volume;
    } else if (flag == "--game-dir" || flag == "--keys" || flag == "--shot-on-exit" ||
               flag == "--sound-log" || flag == "--record" || flag == "--seed" ||
               flag == "--clock") {
      const std::optional<std::string> text = value();
      if (!text) return std::nullopt;
      if (flag == "--game-dir") options.game_dir = *text;
      if (flag == "--keys") options.keys_file = *text;
      if (flag == "--shot-on-exit") options.shot_on_exit = *text;
      if (flag == "--sound-log") options.sound_log = *text;
      if (flag == "--record") options.record_file = *text;
      if (flag == "--seed") {
        double seed = 0;
        const auto [end, code] = std::from_chars(text->data(), text->data() + text->size(), seed);
        if (code != std::errc() || end != text->data() + text->size() || !std::isfinite(seed) ||
            std::fabs(seed) > std::numeric_limits<float>::max()) {
          error = "--seed needs a number, not \"" + *text + "\"";
          return std::nullopt;
        }
        options.seed = static_cast<float>(seed);
      }
      if (flag == "--clock") {
        options.clock_s = parse_clock(*text);
        if (!options.clock_s) {
          error = "--clock needs HH:MM:SS or HH:MM:SS.CC, not \"" + *text + "\"";
          return std::nullopt;
        }
      }
    } else {
      error = "unknown flag \"" + flag + "\"";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace tavek
