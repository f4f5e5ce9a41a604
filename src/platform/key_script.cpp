/*
 * Turns the text of a key script into steps for a player, and recorded key arrivals back into such
 * text. Parsing takes one line at a time: the first word picks a row of kDirectives, whose parser
 * adds to the ScriptParsing shared by the whole script. Steps hold no keys or file names
 * themselves, only positions in the script's common lists, so the order in which steps and their
 * data are appended matters. The first bad line ends parsing with a KeyScriptError that gives its
 * number. The table of named keys serves both reading and writing.
 */
#include "platform/key_script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "formats/regular_file.hpp"
#include "platform/pc.hpp"
#include "screen/screen.hpp"
#include "system/text.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

struct NamedKey {
  std::string_view name;
  std::vector<std::uint8_t> bytes;
};

// Built at the first call and kept for the rest of the run. Keys without a character of their own
// are two bytes, a zero and the scan code.
const std::vector<NamedKey>& named_keys() {
  static const std::vector<NamedKey> keys = [] {
    std::vector<NamedKey> list = {
        {"Enter", {13}},
        {"Esc", {27}},
        {"Backspace", {8}},
        {"Space", {32}},
        {"Tab", {9}},
        {"Hash", {'#'}},
        {"Up", {0, scan::kUp}},
        {"Down", {0, scan::kDown}},
        {"Left", {0, scan::kLeft}},
        {"Right", {0, scan::kRight}},
        {"Home", {0, scan::kHome}},
        {"End", {0, scan::kEnd}},
        {"PgUp", {0, scan::kPgUp}},
        {"PgDn", {0, scan::kPgDn}},
        {"Ins", {0, scan::kIns}},
        {"Del", {0, scan::kDel}},
        {"F11", {0, scan::kF11}},
        {"F12", {0, scan::kF12}},
    };
    // Static because NamedKey holds only a view of its name: the strings must live as long as the
    // list does.
    static const std::array<std::string, 10> f_names = {"F1", "F2", "F3", "F4", "F5",
                                                        "F6", "F7", "F8", "F9", "F10"};
    for (int i = 0; i < 10; ++i) {
      list.push_back({f_names[i], {0, static_cast<std::uint8_t>(scan::kF1 + i)}});
    }
    return list;
  }();
  return keys;
}

// A # begins a comment only at the start of the line or after a blank, so "text A#1" keeps its #
// and "text A #1" is cut after the A. This is why the # key also has a name, Hash.
std::string_view strip_comment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

std::optional<double> parse_number(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "2.5s" is no number. from_chars also reads "inf" and "nan",
  // which the last test turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The longest a script may wait, in all: about 31 years of game clock, which
// the platforms' microsecond clocks hold with room to spare.
constexpr double kLongestWait_s = 1e9;
// How much of a word from the script a message quotes.
constexpr std::size_t kQuotedChars = 40;

// A word from the script as a message shows it: cut short, and with no byte
// that a terminal would take for a command.
std::string quoted(std::string_view word) {
  std::string text = "\"";
  for (std::size_t i = 0; i < word.size() && i < kQuotedChars; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    text += c >= ' ' && c < 127 ? static_cast<char>(c) : '?';
  }
  text += "\"";
  if (word.size() > kQuotedChars) text += " (cut short)";
  return text;
}

// Never returns, so the parsers may use an optional's value right after a check that calls it.
[[noreturn]] void fail(int line, const std::string& what) {
  throw KeyScriptError("key script line " + std::to_string(line) + ": " + what);
}

}  // namespace

std::optional<double> parse_clock(std::string_view text) {
  // Two digits a field, and nothing else: no sign, blank or second point.
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  // Gives -1 for anything but two digits, which the range tests below refuse. It reads two
  // characters at `at`, so the length has to be checked before it is called.
  const auto field = [&](std::size_t at) -> int {
    const char tens = text[at], ones = text[at + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
    return (tens - '0') * 10 + (ones - '0');
  };
  if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) {
    return std::nullopt;
  }
  const int h = field(0), m = field(3), s = field(6);
  const int cc = text.size() == 11 ? field(9) : 0;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || cc < 0) return std::nullopt;
  // "12:34:56.50" gives (12 * 60 + 34) * 60 + 56 + 0.5 = 45296.5 seconds.
  return (h * 60 + m) * 60 + s + cc / 100.0;
}

// A single printable character stands for itself with its case kept, so "a" and "A" are different
// keys; longer names match in any case. A name that is neither gives nullopt.
std::optional<std::vector<std::uint8_t>> key_bytes(std::string_view name) {
  if (name.size() == 1 && name[0] > ' ' && name[0] < 127) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(name[0])};
  }
  for (const NamedKey& key : named_keys()) {
    if (equal_ignoring_case(key.name, name)) return key.bytes;
  }
  return std::nullopt;
}

// The reverse of key_bytes() for the key that starts at `at`, which must lie within `bytes`.
// `used` tells the caller how far to step: 2 for a zero and a known scan code, otherwise 1. A byte
// with neither a name nor a printable character gives an empty string.
std::string key_name(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t& used) {
  for (const NamedKey& key : named_keys()) {
    // '#' has to go out as Hash, since strip_comment() would cut it off the line "key #".
    if (key.bytes.size() == 1 && key.bytes[0] > ' ' && key.bytes[0] != '#') continue;
    if (at + key.bytes.size() <= bytes.size() &&
        std::equal(key.bytes.begin(), key.bytes.end(), bytes.begin() + at)) {
      used = key.bytes.size();
      return std::string(key.name);
    }
  }
  used = 1;
  const std::uint8_t byte = bytes[at];
  if (byte > ' ' && byte < 127) return std::string(1, static_cast<char>(byte));
  return {};
}

namespace {

// A line of the script as its directive's parser sees it.
struct ScriptLine {
  int number = 0;
  // The rest of the line after the directive and one blank, as written
  // (`text` types it), and the same without blanks at its ends.
  std::string_view rest;
  // Both are views into the text being parsed and last no longer than it does.
  std::string_view argument;
};

// What the parsers build up, line after line.
struct ScriptParsing {
  KeyScript script;
  // The sum of all waits so far, kept only to hold the whole script to kLongestWait_s.
  double waited_s = 0.0;

  // A new step of `kind` for `line`, its keys (if any) to follow in typed.
  ScriptStep& add_step(ScriptStep::Kind kind, const ScriptLine& line) {
    // `first` is the size of the list before anything is added, so a parser must call this before
    // it appends its keys or file name. After five typed bytes, "text HI" gets first 5 and, from
    // end_keys(), count 2. The reference holds only until the next step is added.
    ScriptStep& step = script.steps.emplace_back();
    step.kind = kind;
    step.line = line.number;
    step.first = static_cast<std::uint32_t>(
        kind == ScriptStep::Kind::Shot ? script.shot_files.size() : script.typed.size());
    return step;
  }
  // Closes a Keys step over the keys typed since it began.
  void end_keys(ScriptStep& step) {
    step.count = static_cast<std::uint32_t>(script.typed.size() - step.first);
  }
};

void parse_seed(ScriptParsing& parsing, const ScriptLine& line) {
  const std::optional<double> seed = parse_number(line.argument);
  // The seed is a single-precision real: a number beyond its range would
  // become infinity, which no recording of the run could write back.
  if (!seed || std::fabs(*seed) > std::numeric_limits<float>::max()) {
    fail(line.number, "seed needs a number");
  }
  parsing.script.seed = static_cast<float>(*seed);
}

void parse_clock_line(ScriptParsing& parsing, const ScriptLine& line) {
  // A later clock line replaces an earlier one, as a later seed line does.
  parsing.script.clock_s = parse_clock(line.argument);
  if (!parsing.script.clock_s) fail(line.number, "clock needs HH:MM:SS or HH:MM:SS.CC");
}

void parse_key(ScriptParsing& parsing, const ScriptLine& line) {
  const std::optional<std::vector<std::uint8_t>> bytes = key_bytes(line.argument);
  if (!bytes) fail(line.number, "unknown key name " + quoted(line.argument));
  ScriptStep& step = parsing.add_step(ScriptStep::Kind::Keys, line);
  // A key such as Up adds both its bytes to the same step, so they are never split between two.
  parsing.script.typed.insert(parsing.script.typed.end(), bytes->begin(), bytes->end());
  parsing.end_keys(step);
}

void parse_text(ScriptParsing& parsing, const ScriptLine& line) {
  if (line.rest.empty()) fail(line.number, "text needs the characters to type");
  ScriptStep& step = parsing.add_step(ScriptStep::Kind::Keys, line);
  // Takes `rest`, not `argument`, so further blanks before the text are typed: "text", two blanks
  // and "HI" type three characters.
  for (char ch : line.rest) {
    // A carriage return is byte 13, the same as Enter, so it must not be typed as part of the
    // text.
    if (ch == '\r') continue;
    parsing.script.typed.push_back(static_cast<std::uint8_t>(ch));
  }
  parsing.end_keys(step);
}

void parse_wait(ScriptParsing& parsing, const ScriptLine& line) {
  const std::optional<double> seconds = parse_number(line.argument);
  if (!seconds || *seconds < 0) fail(line.number, "wait needs a number of seconds");
  if (*seconds > kLongestScriptWait_s) {
    fail(line.number, "wait needs at most 86400 seconds (a day), not " + quoted(line.argument));
  }
  parsing.waited_s += *seconds;
  // Each wait may be within a day and the sum still too long: 11574 waits of 86400 s make
  // 999993600 s, and one more is refused.
  if (parsing.waited_s > kLongestWait_s) {
    fail(line.number, "the script waits longer than the clock can count (1e9 seconds)");
  }
  parsing.add_step(ScriptStep::Kind::Wait, line).seconds = *seconds;
}

void parse_shot(ScriptParsing& parsing, const ScriptLine& line) {
  if (line.argument.empty()) fail(line.number, "shot needs a file name");
  // The step comes before the file name, so that its `first` is the index the name is about to
  // get.
  parsing.add_step(ScriptStep::Kind::Shot, line);
  parsing.script.shot_files.emplace_back(line.argument);
}

// Ties what the usage says of a directive to the function that parses it. Parsing, the usage text
// and key_script_directives() all read the one table, so a new directive needs just a new row and
// its parser.
struct DirectiveParser {
  KeyScriptDirective directive;
  void (*parse)(ScriptParsing& parsing, const ScriptLine& line);
};

// Every directive a script may hold, in the order the usage lists them.
constexpr DirectiveParser kDirectives[] = {
    {{"seed", "seed 1234", "the random generator's seed (recordings write it)"}, parse_seed},
    {{"clock", "clock 12:00:00", "the time of day at which the clock starts"}, parse_clock_line},
    {{"key", "key Enter", "one key: a character or a key's name (below)"}, parse_key},
    {{"text", "text HELLO", "one key per character of the rest of the line"}, parse_text},
    {{"wait", "wait 2.5", "the next directive is due 2.5 s of game clock later"}, parse_wait},
    {{"shot", "shot title.png", "write the screen (.png, or .vkd: the picture format)"},
     parse_shot},
};

}  // namespace

std::vector<KeyScriptDirective> key_script_directives() {
  std::vector<KeyScriptDirective> list;
  for (const DirectiveParser& d : kDirectives) list.push_back(d.directive);
  return list;
}

std::vector<std::string> key_names() {
  std::vector<std::string> names;
  for (const NamedKey& key : named_keys()) names.emplace_back(key.name);
  return names;
}

std::string key_script_usage() {
  std::string text;
  for (const DirectiveParser& d : kDirectives) {
    std::string example(d.directive.example);
    // Pads the examples to 17 characters so the meanings line up; a longer example still gets one
    // blank after it.
    example.resize(std::max<std::size_t>(example.size() + 1, 17), ' ');
    text += "  " + example + "  " + std::string(d.directive.meaning) + "\n";
  }
  text += "  Keys by name:";
  // The width of "  Keys by name:" just written; it must change with that text.
  std::size_t column = 15;
  for (const std::string& name : key_names()) {
    // Counts the blank before the name and keeps lines to 78 columns: at column 75, "Esc" would
    // reach 79, so it goes on a new line, which then stands at column 7.
    if (column + name.size() + 1 > 78) {
      text += "\n   ";
      column = 3;
    }
    text += " " + name;
    column += name.size() + 1;
  }
  return text + "\n";
}

KeyScript parse_key_script(std::string_view text) {
  ScriptParsing parsing;
  // A line adds at most one step, and there is at most one line more than there are newlines, so
  // the steps never have to grow while parsing.
  parsing.script.steps.reserve(
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  int line_number = 0;
  while (!text.empty()) {
    // The last line may have no newline: find() then gives npos, which is cut to the text's end.
    // For the same reason the next removal is limited to what is left.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view raw = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before blank and comment lines are skipped, so that messages give the line's number
    // in the file.
    ++line_number;
    const std::string_view line = trim(strip_comment(raw));
    if (line.empty()) continue;
    const std::size_t blank = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, blank);
    ScriptLine parsed;
    parsed.number = line_number;
    // A directive standing alone has no blank; npos + 1 would be 0 and hand its own word over as
    // the rest.
    parsed.rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    parsed.argument = trim(parsed.rest);
    // Directive words must match exactly, in lower case, unlike the names of keys.
    const auto* directive =
        std::find_if(std::begin(kDirectives), std::end(kDirectives),
                     [&](const DirectiveParser& d) { return d.directive.word == word; });
    if (directive == std::end(kDirectives)) fail(line_number, "unknown directive " + quoted(word));
    directive->parse(parsing, parsed);
  }
  KeyScript& script = parsing.script;
  // The steps were reserved for every line; only a script that is mostly
  // comments gives much back, since giving back copies every step once more.
  if (script.steps.capacity() > 2 * script.steps.size()) script.steps.shrink_to_fit();
  script.typed.shrink_to_fit();
  // The move is written out because a member of a local is not moved from by itself on return.
  return std::move(parsing.script);
}

KeyScript load_key_script(const std::string& path) {
  std::string error;
  const std::optional<std::string> text =
      read_regular_file(os::path_from_utf8(path), kMaxKeyScriptBytes, error);
  if (!text) throw KeyScriptError("cannot read key script " + path + ": " + error);
  return parse_key_script(*text);
}

// Writes the form parse_clock() reads, rounded down so that 59.999 s shows as 59.99 and does not
// run on into the next minute. Hours wrap at 24: 90000 s is 01:00:00.00.
std::string format_clock(double clock_s) {
  const long long hundredths = std::llround(std::floor(clock_s * 100.0));
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000 % 24,
                hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

// Expects the arrivals in order of time, since each wait is the difference from the arrival
// before; the first counts from the start of the run.
std::string write_key_script(float seed, double clock_s, const std::vector<KeyArrival>& arrivals) {
  char line[64];
  // Nine significant digits are enough to read back exactly the same single-precision number.
  std::snprintf(line, sizeof line, "seed %.9g\n", seed);
  std::string out = "# recorded by tavek\n";
  out += line;
  out += "clock " + format_clock(clock_s) + "\n";
  double last_s = 0.0;
  for (const KeyArrival& arrival : arrivals) {
    double pause_s = arrival.at_s - last_s;
    // parse_wait() refuses more than a day at once, so a pause of 200000 s becomes two waits of
    // 86400 and one of 27200.000. The number written must equal kLongestScriptWait_s, which the
    // loop takes off.
    for (; pause_s > kLongestScriptWait_s; pause_s -= kLongestScriptWait_s) {
      out += "wait 86400\n";
    }
    if (pause_s >= 0.001) {
      std::snprintf(line, sizeof line, "wait %.3f\n", pause_s);
      out += line;
    }
    last_s = arrival.at_s;
    for (std::size_t i = 0; i < arrival.keys.size();) {
      std::size_t used = 1;
      const std::string name = key_name(arrival.keys, i, used);
      // Bytes that key_name() has no name for are left out, and the loop goes on with the byte
      // after.
      if (!name.empty()) out += "key " + name + "\n";
      i += used;
    }
  }
  return out;
}

}  // namespace tavek
