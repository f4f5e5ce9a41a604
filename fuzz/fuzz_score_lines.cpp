#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/game_folder.hpp"
#include "training/score_file.hpp"

// The score file is read back at every start: any bytes in it give lines,
// times and names, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : tavek::split_lines(text)) {
    tavek::parse_score_time(line);
    tavek::parse_score_name(line);
  }
  return 0;
}
