#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace tavek {

// The frame as 8-bit RGB, three bytes a pixel, row after row.
std::vector<std::uint8_t> frame_to_rgb(const Frame& frame);

// Writes an 8-bit RGB image (three bytes a pixel, row after row) as a PNG.
// Returns false with a reason on failure.
bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb, std::string& error);

}  // namespace tavek
