#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/picture_files.hpp"

namespace tavek {

// What is wrong with a picture file's bytes, or nothing: a picture is a full
// screen, a 7-byte header whose length says 64,000 and then 64,000 pixels.
// `bytes` may be the file's first 64,008 bytes only: one past a whole picture
// tells that the file is longer.
std::optional<std::string> picture_problem(std::span<const std::uint8_t> bytes);

}  // namespace tavek
