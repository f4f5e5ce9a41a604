/*
 * Builds a picture file's bytes from pixels and copies such bytes back to a screen, in memory
 * alone. Decoding uses just the length from the header, as an upper bound.
 */
#include "formats/picture_file.hpp"

#include <algorithm>
#include <cstring>

namespace tavek {
namespace {

// Low byte first: 0xA000 goes out as 00, then A0.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::vector<std::uint8_t> encode_picture_file(const Pixels& pixels) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPictureHeaderBytes + pixels.size());
  bytes.push_back(kPictureMarker);
  put_u16(bytes, kScreenSegment);
  put_u16(bytes, 0);
  put_u16(bytes, static_cast<std::uint16_t>(pixels.size()));
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  return bytes;
}

std::optional<std::size_t> decode_picture_file(std::span<const std::uint8_t> file,
                                               std::span<std::uint8_t> screen) {
  // Guards the reads of bytes 5 and 6 and keeps the subtraction below from wrapping.
  if (file.size() < static_cast<std::size_t>(kPictureHeaderBytes)) return std::nullopt;
  const std::size_t length = file[5] | (file[6] << 8);
  // A 1007-byte file with length 64000 yields at most 1000 bytes; the rest of the screen stays
  // untouched.
  const std::size_t count = std::min({length, screen.size(), file.size() - kPictureHeaderBytes});
  std::memcpy(screen.data(), file.data() + kPictureHeaderBytes, count);
  return count;
}

}  // namespace tavek
