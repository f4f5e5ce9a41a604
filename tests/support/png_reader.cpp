/*
 * Decodes a PNG with libpng's simplified API; width and height are set only on success.
 */
#include "support/png_reader.hpp"

#include <png.h>

namespace tavek::testing {

std::vector<std::uint8_t> read_png_rgb(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  // The size depends on the format set above: 4 x 2 pixels take 24 bytes.
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

}  // namespace tavek::testing
