#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavek {

// A key script: what a headless run (or a replay in the window) types, when,
// and which screens it saves. One directive a line; "#" at the start of a
// line or after a blank starts a comment.
//
//   seed 1234          the random generator's seed
//   clock 12:00:00     the time of day at which the clock starts
//   key Enter          one key: a printable character or a key name
//   text HELLO         one key per character of the rest of the line
//   wait 2.5           the next directive is due 2.5 s of game clock later
//   shot title.png     write the screen
struct ScriptStep {
  enum class Kind { Keys, Wait, Shot };
  Kind kind = Kind::Keys;
  std::vector<std::uint8_t> keys;  // Keys: the bytes the game will read
  double seconds = 0.0;            // Wait
  std::string file;                // Shot
  int line = 0;
};

struct KeyScript {
  std::optional<float> seed;
  std::optional<double> clock_s;  // seconds since midnight
  std::vector<ScriptStep> steps;
};

// A script that cannot be read; the message names the line.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

KeyScript parse_key_script(std::string_view text);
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
// keys with a wait before each that came later than the one before.
std::string write_key_script(float seed, double clock_s, const std::vector<KeyArrival>& arrivals);

}  // namespace tavek
