#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/palette.hpp"

namespace tavek {

// The command line, as tests, tools and bug reports use it.
struct AppOptions {
  bool headless = false;
  // Unset, the game chooses its folder (see app/game_folders.hpp).
  std::optional<std::string> game_dir;
  std::optional<std::string> keys_file;
  std::optional<float> seed;
  std::optional<double> clock_s;
  std::optional<std::string> shot_on_exit;
  std::optional<std::string> sound_log;
  std::optional<std::string> record_file;
  // A film of the run: a pattern such as film/%05d.png for its frames.
  std::optional<std::string> frames;
  // Where on the game clock the film starts: the frames before are left out
  // of it, and the sound of --sound-wav starts there too.
  double frames_from_s = 0;
  // The speaker's sound as a WAV file.
  std::optional<std::string> sound_wav;
  // The key script's shots may replace files that stand at their names.
  bool replace_shots = false;
  // The window.
  bool square_pixels = false;
  bool fullscreen = false;
  int volume = 50;
  bool mute = false;
  int scale = 0;  // 0: a size that suits the display
  // The colours: the VGA's, or the clear palette, whose text reads well.
  PaletteChoice palette = PaletteChoice::kDefault;
  // Where F12 saves its screenshots, from the settings file: a full path, or
  // one that begins with ~ for the home folder. Unset: the pictures folder.
  std::optional<std::string> screenshot_dir;
  bool help = false;
  bool version = false;
  // Check a game folder's files instead of playing: the one named, or else
  // the folder the game would play in.
  bool check_data = false;
  std::optional<std::string> check_dir;
};

// Parses the arguments after the program name. Returns nullopt and sets
// `error` for a flag it does not know or a value it cannot read.
std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error);

// The same over settings read before the flags (the settings file's), so
// that every flag given wins over them.
std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error,
                                        AppOptions settings);

// The flags of a web page's address (?seed=7&clock=12:00:00&mute), read as
// the command line reads them. A page plays in the one way a page can, so it
// takes only --game-dir, --seed, --clock, --volume, --mute and --palette.
std::optional<AppOptions> parse_page_options(const std::vector<std::string>& args,
                                             std::string& error);

// The flags and what each does, then where the game keeps its files, as this
// system names its places.
std::string usage_text();

// What a bad command line gets, `error` being parse_options's: the error and
// where to read more, never the whole usage.
std::string bad_flags_text(const std::string& error);

// The whole number that `text` is, if it is one from `lowest` to `highest`.
std::optional<int> whole_number_in(std::string_view text, int lowest, int highest);

}  // namespace tavek
