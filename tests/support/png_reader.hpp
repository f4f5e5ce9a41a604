#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavek::testing {

// A PNG file read whole as 8-bit RGB, and its size; empty if libpng refuses
// it (a bad signature, a broken chunk, a short file).
std::vector<std::uint8_t> read_png_rgb(const std::filesystem::path& path, int& width, int& height);

}  // namespace tavek::testing
