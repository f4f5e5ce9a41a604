/*
 * Decodes a picture file straight into screen memory, calling touch() only when decoding succeeds.
 */
#include "services/picture.hpp"

#include "formats/picture_file.hpp"

namespace tavek {

bool load_picture_bytes(Framebuffer& fb, std::span<const std::uint8_t> file) {
  if (!decode_picture_file(file, fb.memory())) return false;
  fb.touch();
  return true;
}

}  // namespace tavek
