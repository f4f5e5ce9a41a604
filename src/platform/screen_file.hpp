#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace tavek {

// The game's picture file: a 7-byte header (a marker, then a segment, an
// offset and the number of data bytes, each 16-bit little-endian) and the
// bytes that are copied to screen memory from pixel (0,0) on.
inline constexpr int kPictureHeaderBytes = 7;
inline constexpr std::uint8_t kPictureMarker = 0xFD;
inline constexpr std::uint16_t kScreenSegment = 0xA000;

// A full-screen picture file of these pixels.
std::vector<std::uint8_t> encode_picture_file(const Pixels& pixels);

// The frame as 8-bit RGB, three bytes a pixel, row after row.
std::vector<std::uint8_t> frame_to_rgb(const Frame& frame);

// Writes an RGB image as a PNG. Returns false with a reason on failure.
bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb, std::string& error);

// Writes the screen to a file chosen by the name's ending: ".png" gives a
// 320 x 200 PNG, ".vkd" a picture file. Returns false with a reason.
bool write_screen_file(const std::filesystem::path& path, const Frame& frame, std::string& error);

}  // namespace tavek
