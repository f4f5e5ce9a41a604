#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "screen/screen.hpp"

namespace tavek {

// The game's picture file: a 7-byte header (a marker, then a segment, an
// offset and the number of data bytes, each 16-bit little-endian) and the
// bytes that are copied to screen memory from pixel (0,0) on.
inline constexpr int kPictureHeaderBytes = 7;
inline constexpr std::uint8_t kPictureMarker = 0xFD;
inline constexpr std::uint16_t kScreenSegment = 0xA000;

// A full-screen picture file of these pixels.
std::vector<std::uint8_t> encode_picture_file(const Pixels& pixels);

// Copies a picture file's data into `screen` from its first byte: as many
// bytes as the length field says, but never past the screen, and no more than
// the file holds. The marker, segment and offset are read and ignored.
// Returns the number of bytes copied, or nothing when the header itself
// cannot be read.
std::optional<std::size_t> decode_picture_file(std::span<const std::uint8_t> file,
                                               std::span<std::uint8_t> screen);

}  // namespace tavek
