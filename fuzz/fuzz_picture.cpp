#include <cstddef>
#include <cstdint>
#include <span>

#include "services/picture.hpp"

// A picture file of any length and any header loads without writing past the
// screen.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tavek::Framebuffer screen;
  tavek::load_picture_bytes(screen, std::span<const std::uint8_t>(data, size));
  return 0;
}
