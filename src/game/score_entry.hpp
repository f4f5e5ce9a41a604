#pragma once
#include <cstdint>
#include <string>

namespace tavek {

// The table of best times holds this many entries.
inline constexpr int kScoreEntries = 15;

// One entry of the table of best times.
struct ScoreEntry {
  std::int16_t time = 0;  // whole seconds
  std::string name;       // up to three characters
};

}  // namespace tavek
