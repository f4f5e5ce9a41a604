#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/whole_file.hpp"
#include "screen/screen.hpp"

namespace tavek {

// The frame as 8-bit RGB, three bytes a pixel, row after row.
std::vector<std::uint8_t> frame_to_rgb(const Frame& frame);

// An 8-bit RGB image (three bytes a pixel, row after row) as the bytes of a
// PNG file; nothing if memory ran out.
std::optional<std::vector<std::uint8_t>> encode_png(int width, int height,
                                                    const std::vector<std::uint8_t>& rgb);

// Writes the image as a PNG file, whole or not at all (see whole_file.hpp).
// Returns false with a reason on failure.
bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb, std::string& error,
               ExistingFile existing = ExistingFile::Replace);

}  // namespace tavek
