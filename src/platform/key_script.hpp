#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/whole_file.hpp"

namespace tavek {

// A key script: what a headless run (or a replay in the window) types, when,
// and which screens it saves. One directive a line; "#" at the start of a
// line or after a blank starts a comment.
//
// key_script_directives() lists the directives (seed, clock, key, text,
// wait, shot), each parsed by its own routine in key_script.cpp.
//
// A script may hold a million keys, so it is kept compact: a step is a few
// numbers, and the keys of every step lie in one byte string.
struct ScriptStep {
  enum class Kind : std::uint8_t { Keys, Wait, Shot };
  Kind kind = Kind::Keys;
  int line = 0;
  // Keys: where the step's bytes lie in KeyScript::typed; Shot: `first` is
  // the index of its file name in KeyScript::shot_files.
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  double seconds = 0.0;  // Wait
};

struct KeyScript {
  std::optional<float> seed;
  std::optional<double> clock_s;  // seconds since midnight
  std::vector<ScriptStep> steps;
  std::vector<std::uint8_t> typed;      // the keys of every Keys step, in order
  std::vector<std::string> shot_files;  // the file of every Shot step, in order
  // Whether a shot may replace a file that stood at its name before the run;
  // only the person running the script can say so, never the script itself.
  bool shots_may_replace = false;
  // Where each shot file goes, in the order of shot_files, in folders held
  // since the run checked them; empty: by its name, from the shot folder.
  std::vector<OutputPlace> shot_places;

  // The bytes the game will read for a Keys step.
  std::span<const std::uint8_t> keys(const ScriptStep& step) const {
    return {typed.data() + step.first, step.count};
  }
  // The file a Shot step writes.
  const std::string& file(const ScriptStep& step) const { return shot_files[step.first]; }
};

// The longest single wait: a day of game clock.
inline constexpr double kLongestScriptWait_s = 86400.0;

// The largest key script read: a recording of many hours of play is a few
// megabytes.
inline constexpr std::size_t kMaxKeyScriptBytes = 32u * 1024 * 1024;

// A script that cannot be read; the message names the line.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A directive of the script, as the usage and the documents show it.
struct KeyScriptDirective {
  std::string_view word;     // "wait"
  std::string_view example;  // "wait 2.5"
  std::string_view meaning;  // what the example does
};

// Every directive, in the order the usage lists them.
std::vector<KeyScriptDirective> key_script_directives();
// Every key's name that `key` takes besides a printable character.
std::vector<std::string> key_names();
// The directives and the key names, as the usage lists them.
std::string key_script_usage();

KeyScript parse_key_script(std::string_view text);
// Reads the script in the file at `path`: a regular file of at most
// kMaxKeyScriptBytes, or a KeyScriptError that names the file and why.
KeyScript load_key_script(const std::string& path);

// "HH:MM:SS" or "HH:MM:SS.CC" as seconds since midnight; nullopt if malformed.
std::optional<double> parse_clock(std::string_view text);

// The bytes of one named key ("Enter", "Up", "F5", "a", ...); nullopt if the
// name is unknown.
std::optional<std::vector<std::uint8_t>> key_bytes(std::string_view name);

// The script name of the key whose bytes start `bytes`, and how many bytes
// it takes; the inverse of key_bytes, used by recordings.
std::string key_name(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t& used);

// "HH:MM:SS.CC" for seconds since midnight; the inverse of parse_clock.
std::string format_clock(double clock_s);

// Keys that reached the game together, and when (seconds on the platform's
// monotonic clock).
struct KeyArrival {
  double at_s;
  std::vector<std::uint8_t> keys;
};

// A key script that replays a game: the seed and the clock first, then the
// keys with a wait before each that came later than the one before (a pause
// longer than a day as several waits).
std::string write_key_script(float seed, double clock_s, const std::vector<KeyArrival>& arrivals);

}  // namespace tavek
