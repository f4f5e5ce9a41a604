/*
 * Checks that both the length in a picture's header and the bytes actually held after it match a
 * full screen, and words one message giving both figures when either differs.
 */
#include "check/picture_check.hpp"

#include "formats/picture_file.hpp"
#include "screen/screen.hpp"

namespace tavek {

std::optional<std::string> picture_problem(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPictureHeaderBytes) {
    return "holds " + std::to_string(bytes.size()) + " bytes, too few for a picture's header";
  }
  // The length is stored low byte first: 0x00 then 0xFA gives 250 * 256 = 64,000.
  const std::size_t length = bytes[5] | bytes[6] << 8;
  const std::size_t pixels = bytes.size() - kPictureHeaderBytes;
  const auto screen = static_cast<std::size_t>(kScreenBytes);
  if (length == screen && pixels == screen) return std::nullopt;
  // The bytes may be only the start of a longer file.
  const std::string held =
      pixels > screen ? "more than " + std::to_string(screen) : std::to_string(pixels);
  return "holds " + held + " bytes of pixels and its header says " + std::to_string(length) +
         "; a picture is the whole screen, " + std::to_string(screen) + " (320 x 200)";
}

}  // namespace tavek
