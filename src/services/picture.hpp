#pragma once
#include <cstdint>
#include <span>

#include "services/framebuffer.hpp"

namespace tavek {

// Copies a picture file's data into screen memory from pixel (0,0): as many
// bytes as its length field says, but never past the screen, and no more than
// the file holds. The marker, segment and offset are read and ignored.
// Returns false when the header itself cannot be read.
bool load_picture_bytes(Framebuffer& fb, std::span<const std::uint8_t> file);

}  // namespace tavek
