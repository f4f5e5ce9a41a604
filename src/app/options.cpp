/*
 * Turns a list of arguments into an AppOptions, and holds the help and error texts that go with
 * it. parse_options walks the list once from left to right over a starting set of values and tries
 * each argument as a switch, then as --check-data, then as a flag that names a path, then as one
 * whose value is read. The readers hand back an error text, empty for success, and the first
 * failure ends the parse with nullopt. parse_page_options runs that same parse and then goes over
 * the list again to refuse flags a page does not take. Nothing is kept between calls.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/key_script.hpp"
#include "platform/window_settings.hpp"
#include "system/places.hpp"

namespace tavek {

// Defaults and ranges are typed out here as plain text, so a new default in AppOptions or a new
// bound in set_whole_number does not reach the help unless it is changed here too.
std::string usage_text() {
  return "usage: tavek [--headless] [--game-dir DIR] [--keys FILE] [--seed N]\n"
         "             [--clock HH:MM:SS[.CC]] [--shot-on-exit FILE] [--sound-log FILE]\n"
         "             [--record FILE] [--frames PATTERN] [--frames-from SECONDS]\n"
         "             [--sound-wav FILE] [--replace-shots]\n"
         "             [--aspect crt|square] [--fullscreen | --window] [--volume N]\n"
         "             [--mute] [--scale N] [--palette default|clear]\n"
         "             [--check-data [DIR]] [--help] [--version]\n"
         "\n"
         "  --headless           run without a window, at full speed on a virtual clock\n"
         "  --game-dir DIR       the folder with the data files and the score file\n"
         "  --keys FILE          play a key script (in the window: at real speed)\n"
         "  --seed N             seed the random numbers with N instead of the clock\n"
         "  --clock HH:MM:SS     the time of day at which the virtual clock starts\n"
         "  --shot-on-exit FILE  write the last screen to FILE (.png or .vkd)\n"
         "  --sound-log FILE     write one line per tone: start, frequency, ticks\n"
         "  --record FILE        write the keys played as a key script\n"
         "  --frames PATTERN     film the run: every screen shown, at most 70 a second,\n"
         "                       as numbered files (film/%05d.png or .vkd), and beside\n"
         "                       them frames.txt: each file and its time on the clock;\n"
         "                       a name with no number field (film.png): one animated PNG\n"
         "  --frames-from SECONDS\n"
         "                       start the film (and --sound-wav) that many seconds of\n"
         "                       the clock into the run\n"
         "  --sound-wav FILE     write the speaker's sound as a WAV file, in step with the\n"
         "                       film\n"
         "  --replace-shots      let the key script's shots replace files already there\n"
         "                       (without it a script that names one is refused)\n"
         "  --aspect crt|square  pixels 1.2 times as tall as wide, as on the CRT (the\n"
         "                       default), or square\n"
         "  --fullscreen         start in full screen (Alt+Enter or F11 switches)\n"
         "  --window             start in a window (the default)\n"
         "  --volume N           the speaker's volume, 0 to 100 (default 50)\n"
         "  --mute               no sound\n"
         "  --scale N            start the window with each pixel N pixels wide, 1 to 10\n"
         "                       (default: a size that suits the display)\n"
         "  --palette clear      colours whose text reads well: every text colour lifted\n"
         "                       to a contrast of 4.5:1 (default: the VGA's own palette)\n"
         "  --check-data [DIR]   check the game folder's files (DIR, or the folder the\n"
         "                       game would play in) and the settings file, and list\n"
         "                       every problem\n"
         "  --help               show this text\n"
         "  --version            show the version\n"
         "\n" +
         std::string(os::places_help());
}

// The program's name and the line ends are added here, so `error` has to come without them, as
// parse_options writes it.
std::string bad_flags_text(const std::string& error) {
  return "tavek: " + error + "\nsee tavek --help for every flag\n";
}

std::optional<int> whole_number_in(std::string_view text, int lowest, int highest) {
  int number = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use, so the end has to be compared too: "7x"
  // parses as 7 but leaves the x and is refused. Empty text, a leading space, a plus sign and a
  // number too large for an int are refused as well.
  if (code != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Both bounds are themselves allowed.
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

// Without settings the flags are laid over the defaults written in AppOptions.
std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error) {
  return parse_options(args, error, AppOptions{});
}

namespace {

// The flags that take no value. False for any other flag.
bool set_switch(const std::string& flag, AppOptions& options) {
  if (flag == "--headless") {
    options.headless = true;
  } else if (flag == "--help" || flag == "-h") {
    options.help = true;
  } else if (flag == "--version") {
    options.version = true;
  } else if (flag == "--fullscreen" || flag == "--window") {
    // Both flags write one field, so the last one given wins, and --window can undo a full screen
    // that came from the settings. The other switches can only turn something on.
    options.fullscreen = flag == "--fullscreen";
  } else if (flag == "--mute") {
    options.mute = true;
  } else if (flag == "--replace-shots") {
    options.replace_shots = true;
  } else {
    return false;
  }
  return true;
}

// Where the flags that name a file or a folder keep it; nullptr for any
// other flag.
std::optional<std::string>* path_of(const std::string& flag, AppOptions& options) {
  // The pointer leads into `options` itself, and the caller stores the name through it unread.
  // Whether the place exists or can be written is found out later, when the run is set up.
  if (flag == "--game-dir") return &options.game_dir;
  if (flag == "--keys") return &options.keys_file;
  if (flag == "--shot-on-exit") return &options.shot_on_exit;
  if (flag == "--sound-log") return &options.sound_log;
  if (flag == "--record") return &options.record_file;
  if (flag == "--frames") return &options.frames;
  if (flag == "--sound-wav") return &options.sound_wav;
  return nullptr;
}

// The flags whose value is read as something other than a name.
bool takes_value(const std::string& flag) {
  // A flag added here needs its own branch in set_value, whose last line reads whatever is left as
  // --volume or --scale.
  return flag == "--aspect" || flag == "--volume" || flag == "--scale" || flag == "--seed" ||
         flag == "--clock" || flag == "--palette" || flag == "--frames-from";
}

// What a flag's value is, in the words its error uses.
std::string what_it_takes(const std::string& flag) {
  // Each text completes a sentence after "needs", both for a missing value and for a refused one,
  // which is why the path flags are here too.
  if (flag == "--game-dir") return "a folder";
  if (flag == "--keys") return "a key script to play";
  if (flag == "--shot-on-exit") return "a file to write the last screen to (.png or .vkd)";
  if (flag == "--sound-log") return "a file to write the tones to";
  if (flag == "--record") return "a file to write the keys to";
  if (flag == "--frames") return "a pattern for the film's files, such as film/%05d.png";
  if (flag == "--frames-from") return "a number of seconds from 0 to 86400";
  if (flag == "--sound-wav") return "a WAV file to write the sound to";
  if (flag == "--aspect") return "crt or square";
  if (flag == "--palette") return "default or clear";
  if (flag == "--seed") return "a number";
  if (flag == "--clock") return "HH:MM:SS or HH:MM:SS.CC";
  if (flag == "--volume") return "a whole number from 0 to 100";
  // The bound is the constant that set_whole_number checks against, so message and check move
  // together.
  if (flag == "--scale") return "a whole number from 1 to " + std::to_string(kLargestWindowScale);
  return "a value";
}

// For --volume and 101 this gives: --volume needs a whole number from 0 to 100, not "101".
std::string refused(const std::string& flag, const std::string& text) {
  return flag + " needs " + what_it_takes(flag) + ", not \"" + text + "\"";
}

// The words must match exactly, in lower case. Naming the default, crt, still writes the field, so
// it overrides square pixels from the settings.
std::string set_aspect(const std::string& text, AppOptions& options) {
  if (text != "crt" && text != "square") return refused("--aspect", text);
  options.square_pixels = text == "square";
  return "";
}

std::string set_palette(const std::string& text, AppOptions& options) {
  if (text != "default" && text != "clear") return refused("--palette", text);
  options.palette = text == "clear" ? PaletteChoice::kClear : PaletteChoice::kDefault;
  return "";
}

std::string set_whole_number(const std::string& flag, const std::string& text,
                             AppOptions& options) {
  // Anything but --volume is treated as --scale. Its lowest value is 1, so the 0 that stands for
  // an automatic size in AppOptions cannot be asked for by flag.
  const bool volume = flag == "--volume";
  const int lowest = volume ? 0 : 1;
  const int highest = volume ? 100 : kLargestWindowScale;
  const std::optional<int> number = whole_number_in(text, lowest, highest);
  if (!number) return refused(flag, text);
  (volume ? options.volume : options.scale) = *number;
  return "";
}

// A seed is any finite number a float holds, as the game's random generator
// takes one.
std::string set_seed(const std::string& text, AppOptions& options) {
  double seed = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), seed);
  // Read as a double so that the range can be checked before narrowing: 1e39 is a finite double
  // but beyond the largest float, about 3.4e38. from_chars also accepts "inf" and "nan", which
  // isfinite turns away.
  if (code != std::errc() || end != text.data() + text.size() || !std::isfinite(seed) ||
      std::fabs(seed) > std::numeric_limits<float>::max()) {
    return refused("--seed", text);
  }
  // Narrowing rounds to the nearest float, so 16777217 becomes 16777216.
  options.seed = static_cast<float>(seed);
  return "";
}

// A bad time leaves clock_s empty, but parse_options then returns nullopt and the options go with
// it.
std::string set_clock(const std::string& text, AppOptions& options) {
  options.clock_s = parse_clock(text);
  if (!options.clock_s) return refused("--clock", text);
  return "";
}

// Seconds of the game clock since the run began, from 0 to a day.
std::string set_frames_from(const std::string& text, AppOptions& options) {
  double seconds = -1;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Written as !(seconds >= 0) because a NaN fails every ordered comparison: seconds < 0 would let
  // it pass. Infinity falls to the upper bound, while exactly one day is accepted.
  if (code != std::errc() || end != text.data() + text.size() || !(seconds >= 0) ||
      seconds > kSecondsPerDay) {
    return refused("--frames-from", text);
  }
  options.frames_from_s = seconds;
  return "";
}

// Reads the value of a flag that `takes_value`; "" when it is good, else why
// it is not.
std::string set_value(const std::string& flag, const std::string& text, AppOptions& options) {
  if (flag == "--aspect") return set_aspect(text, options);
  if (flag == "--palette") return set_palette(text, options);
  if (flag == "--seed") return set_seed(text, options);
  if (flag == "--clock") return set_clock(text, options);
  if (flag == "--frames-from") return set_frames_from(text, options);
  return set_whole_number(flag, text, options);
}

}  // namespace

// When a flag is repeated, the later value replaces the earlier one.
std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error,
                                        AppOptions settings) {
  AppOptions options = std::move(settings);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (set_switch(flag, options)) continue;
    // Handled apart because its value may be missing. In "--check-data data --mute" the folder is
    // consumed; in "--check-data --mute" check_dir keeps its value and --mute is read next. A
    // folder whose name begins with a dash has to be given as ./-name.
    if (flag == "--check-data") {
      options.check_data = true;
      // The folder is optional: a next argument that is no flag names it.
      if (i + 1 < args.size() && !args[i + 1].starts_with("-")) options.check_dir = args[++i];
      continue;
    }
    std::optional<std::string>* path = path_of(flag, options);
    // Asked before looking for a value, so a misspelt flag at the end is called unknown rather
    // than short of a value. A stray word that is no flag ends here too.
    if (!path && !takes_value(flag)) {
      error = "unknown flag \"" + flag + "\"";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = flag + " needs " + what_it_takes(flag);
      return std::nullopt;
    }
    // The next argument is taken whatever it looks like, which lets "--seed -5" work; it also
    // means "--keys --mute" names a file called --mute.
    const std::string& text = args[++i];
    if (path) {
      *path = text;
      continue;
    }
    // A good value clears `error`, while switches and paths leave it as the caller had it, so
    // success is told by the returned optional and not by this text.
    error = set_value(flag, text, options);
    if (!error.empty()) return std::nullopt;
  }
  return options;
}

// The full parse comes first, so a bad value is reported before a flag that a page does not take.
std::optional<AppOptions> parse_page_options(const std::vector<std::string>& args,
                                             std::string& error) {
  std::optional<AppOptions> options = parse_options(args, error);
  if (!options) return std::nullopt;
  // The command line has read every flag and its value, so the flags stand
  // where a page's own flags and their values leave them.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // These flags take exactly one value, which the first pass found present, so the skip stays
    // within the list. Without it, the folder in "--game-dir film" would be refused as a flag.
    if (flag == "--game-dir" || flag == "--seed" || flag == "--clock" || flag == "--volume" ||
        flag == "--palette") {
      ++i;
    } else if (flag != "--mute") {
      error = "no flag \"" + flag + "\" on a page";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace tavek
