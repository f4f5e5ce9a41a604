#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/score_file_check.hpp"
#include "fuzz_game.hpp"
#include "services/errors.hpp"
#include "text/ascii.hpp"
#include "training/score_file.hpp"

// The score file is read back at every start: any bytes in it give lines,
// times and names, or stop the game with its own message, never a crash. A
// file the checker finds no fault in loads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = tavek::split_lines(tavek::fuzzing::as_text(data, size));
  for (const std::string& line : lines) {
    tavek::parse_score_time(line);
    tavek::parse_score_name(line);
  }
  const bool clean = tavek::check_score_lines(lines).empty();
  tavek::fuzzing::write_data_file(tavek::kScoreFileName, data, size);
  tavek::fuzzing::FuzzGame run;
  try {
    tavek::load_score_file(run.game);
  } catch (const tavek::FatalError&) {
    if (clean) __builtin_trap();
  }
  return 0;
}
