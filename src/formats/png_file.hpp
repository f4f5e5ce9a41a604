#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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

// A picture of palette indices (one byte a pixel, row after row) as the bytes
// of a palette PNG: 8 bits a pixel and the palette's 256 colours, scaled to
// 8 bits, as its PLTE. A screen of the game is stored as what it is, at a
// third of the bytes of RGB and less than a third of the time. Nothing if
// memory ran out or `indices` is short of the picture.
std::optional<std::vector<std::uint8_t>> encode_palette_png(int width, int height,
                                                            std::span<const std::uint8_t> indices,
                                                            const Palette& palette);

// Writes a picture of palette indices as a palette PNG file, whole or not at
// all. Returns false with a reason on failure.
bool write_palette_png(const std::filesystem::path& path, int width, int height,
                       std::span<const std::uint8_t> indices, const Palette& palette,
                       std::string& error, ExistingFile existing = ExistingFile::Replace);

}  // namespace tavek
