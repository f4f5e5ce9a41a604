#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavek::testing {

// A PNG file read back as 8-bit RGB, three bytes a pixel, row after row, with
// its size; empty if it cannot be read.
inline std::vector<std::uint8_t> read_png_rgb(const std::filesystem::path& path, int& width,
                                              int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

}  // namespace tavek::testing
