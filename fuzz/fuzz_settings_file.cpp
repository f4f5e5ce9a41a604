#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "app/options.hpp"
#include "app/settings_file.hpp"
#include "formats/text_encoding.hpp"
#include "fuzz_game.hpp"
#include "platform/window_settings.hpp"

namespace {

bool same(const tavek::AppOptions& a, const tavek::AppOptions& b) {
  return a.square_pixels == b.square_pixels && a.fullscreen == b.fullscreen &&
         a.volume == b.volume && a.mute == b.mute && a.scale == b.scale && a.palette == b.palette;
}

// Every warning is one line that names the file and the line it skips.
bool warnings_name_their_lines(const std::string& warnings) {
  std::istringstream in(warnings);
  for (std::string line; std::getline(in, line);) {
    const std::string_view end = "; the line is skipped";
    if (line.rfind("tavek: tavek.conf, line ", 0) != 0 || line.size() < end.size() ||
        line.compare(line.size() - end.size(), end.size(), end) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

// tavek.conf is written by the player, by hand: whatever it holds, each
// setting ends in its range or is left as it was, each line the game cannot
// use gives a warning naming it, and reading it again changes nothing more.
// Read from its file, which is decoded first (a byte-order mark, UTF-16), it
// gives the same settings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = tavek::text_as_utf8(tavek::fuzzing::as_text(data, size));
  tavek::AppOptions once;
  std::ostringstream warnings;
  tavek::apply_settings(text, "tavek.conf", once, warnings);
  if (once.volume < 0 || once.volume > 100) __builtin_trap();
  if (once.scale < 0 || once.scale > tavek::kLargestWindowScale) __builtin_trap();
  if (!warnings_name_their_lines(warnings.str())) __builtin_trap();

  tavek::AppOptions twice = once;
  std::ostringstream ignored;
  tavek::apply_settings(text, "tavek.conf", twice, ignored);
  if (!same(once, twice)) __builtin_trap();

  tavek::fuzzing::write_data_file("tavek.conf", data, size);
  tavek::AppOptions from_file;
  tavek::apply_settings_file(tavek::fuzzing::scratch_folder() / "tavek.conf", from_file, ignored);
  if (!same(once, from_file)) __builtin_trap();
  return 0;
}
