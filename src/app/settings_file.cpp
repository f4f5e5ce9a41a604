/*
 * Turns the text of a player's settings file into changes to the run's options, one line at a
 * time. Reading and decoding, splitting into lines, and applying a single key are separate steps,
 * and both the game's start and the data check go through them. They differ only in what they do
 * with a line's problem: one writes a warning to a stream, the other collects it in a list. A bad
 * line never stops the lines after it, and options it would have set keep their values.
 */
#include "app/settings_file.hpp"

#include <optional>

#include "formats/regular_file.hpp"
#include "formats/text_encoding.hpp"
#include "platform/window_settings.hpp"
#include "services/game_folder.hpp"
#include "system/text.hpp"

namespace tavek {
namespace {

// A settings file a player writes is a few short lines; anything bigger is not
// one, and is not read at all.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// The result is a view into `text`, so it lasts only as long as the characters behind it. Text of
// nothing but blanks and tabs must return early, since there is no first character to cut from.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The match is exact, so "Yes" or an empty value gives nothing rather than counting as no.
std::optional<bool> yes_or_no(std::string_view value) {
  if (value == "yes" || value == "true" || value == "on" || value == "1") return true;
  if (value == "no" || value == "false" || value == "off" || value == "0") return false;
  return std::nullopt;
}

// Applies one setting, or returns why it cannot.
std::string apply_setting(std::string_view key, std::string_view value, AppOptions& options) {
  const std::string quoted = "\"" + std::string(value) + "\"";
  if (key == "aspect") {
    if (value != "crt" && value != "square") return "aspect needs crt or square, not " + quoted;
    options.square_pixels = value == "square";
  } else if (key == "fullscreen" || key == "mute") {
    const std::optional<bool> on = yes_or_no(value);
    // Returning before the assignment leaves the option as it was, as in the other branches.
    if (!on) return std::string(key) + " needs yes or no, not " + quoted;
    (key == "mute" ? options.mute : options.fullscreen) = *on;
  } else if (key == "volume") {
    const std::optional<int> volume = whole_number_in(value, 0, 100);
    if (!volume) return "volume needs a whole number from 0 to 100, not " + quoted;
    options.volume = *volume;
  } else if (key == "scale") {
    const std::optional<int> scale = whole_number_in(value, 1, kLargestWindowScale);
    if (!scale) {
      return "scale needs a whole number from 1 to " + std::to_string(kLargestWindowScale) +
             ", not " + quoted;
    }
    options.scale = *scale;
  } else if (key == "palette") {
    if (value != "default" && value != "clear") {
      return "palette needs default or clear, not " + quoted;
    }
    options.palette = value == "clear" ? PaletteChoice::kClear : PaletteChoice::kDefault;
  } else if (key == "screenshots") {
    // A relative folder would depend on where the game was started.
    const bool from_home =
        value == "~" || (value.size() > 1 && value[0] == '~' && os::is_path_separator(value[1]));
    // "~" and "~/shots" pass as they stand, but in "~ann/shots" the character after ~ is no
    // separator, so it must pass as a full path.
    if (!from_home && !os::is_full_path(value)) {
      return std::string("screenshots needs a folder's full path (") + os::full_path_forms() +
             "), not " + quoted;
    }
    // The ~ is stored unexpanded. The copy is needed because `value` only views the caller's line.
    options.screenshot_dir = std::string(value);
  } else {
    // The names in this message are written by hand, so a new branch above needs its key added
    // here too.
    return "there is no setting \"" + std::string(key) +
           "\" (there are aspect, fullscreen, volume, mute, scale, palette and "
           "screenshots)";
  }
  return "";
}

// Applies each line of `text`, and calls `problem` with the number and the
// trouble of each line that cannot be used.
template <typename Problem>
void apply_lines(std::string_view text, AppOptions& options, const Problem& problem_at) {
  // Blank and comment lines are counted as well, so the number matches what an editor shows.
  int number = 0;
  for (const std::string& raw : split_lines(text)) {
    ++number;
    std::string_view line = raw;
    // Cutting the comment comes before trimming: "volume = 70 # soft" becomes "volume = 70". A #
    // inside a value starts a comment too.
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    // Only the first = divides the line, so a folder's path may contain others.
    const std::size_t equals = line.find('=');
    std::string problem;
    if (equals == std::string_view::npos) {
      problem = "needs the form key = value";
    } else {
      problem =
          apply_setting(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), options);
    }
    if (!problem.empty()) problem_at(number, problem);
  }
}

// The settings file's text, decoded; nothing when it is missing, and
// nothing with `error` set when it cannot be read.
std::optional<std::string> settings_text(const std::filesystem::path& path, std::string& error) {
  bool missing = false;
  const std::optional<std::string> bytes =
      read_regular_file(path, kMaxSettingsBytes, error, &missing);
  // A missing file is no error. Clearing the text here is what lets callers tell it from an
  // unreadable one, as both return nothing.
  if (missing) error.clear();
  if (!bytes) return std::nullopt;
  return text_as_utf8(*bytes);
}

}  // namespace

void apply_settings(std::string_view text, const std::string& file_name, AppOptions& options,
                    std::ostream& err) {
  // Lines apply in order, so when a key is repeated the last usable line wins.
  apply_lines(text, options, [&](int number, const std::string& problem) {
    err << "tavek: " << file_name << ", line " << number << ": " << problem
        << "; the line is skipped\n";
  });
}

void apply_settings_file(const std::filesystem::path& path, AppOptions& options,
                         std::ostream& err) {
  std::string error;
  const std::optional<std::string> text = settings_text(path, error);
  if (!text) {
    if (!error.empty()) {
      err << "tavek: cannot read " << os::utf8_of(path) << " (" << error
          << "); its settings are not used\n";
    }
    return;
  }
  apply_settings(*text, os::utf8_of(path), options, err);
}

std::vector<DataProblem> check_settings_file(const std::filesystem::path& path) {
  std::vector<DataProblem> problems;
  const std::string name = os::utf8_of(path);
  std::string error;
  const std::optional<std::string> text = settings_text(path, error);
  if (!text) {
    if (!error.empty()) problems.push_back({name, 0, "cannot be read: " + error});
    return problems;
  }
  // The lines are applied to throwaway options, so the check judges them by the very rules the
  // game uses.
  AppOptions ignored;
  apply_lines(*text, ignored, [&](int number, const std::string& problem) {
    problems.push_back({name, number, problem + "; the game skips the line"});
  });
  return problems;
}

bool opens_window(const AppOptions& options) { return !options.headless && !options.check_data; }

}  // namespace tavek
