#include "platform/sdl/screenshot.hpp"

#include <cstdio>

#include "formats/png_file.hpp"

namespace tavek {

std::vector<std::uint8_t> enlarge_rgb(const std::vector<std::uint8_t>& rgb, int width, int height,
                                      int across, int down) {
  const int out_width = width * across;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(out_width) * height * down * 3);
  for (int y = 0; y < height * down; ++y) {
    const std::uint8_t* source = &rgb[static_cast<std::size_t>(y / down) * width * 3];
    std::uint8_t* row = &out[static_cast<std::size_t>(y) * out_width * 3];
    for (int x = 0; x < out_width; ++x) {
      const std::uint8_t* pixel = source + (x / across) * 3;
      row[x * 3] = pixel[0];
      row[x * 3 + 1] = pixel[1];
      row[x * 3 + 2] = pixel[2];
    }
  }
  return out;
}

std::optional<std::filesystem::path> next_screenshot_path(const std::filesystem::path& folder) {
  for (int number = 1; number <= 999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "tavek-%03d.png", number);
    std::filesystem::path path = folder / name;
    // Anything at the name, a link to nothing included, takes the number.
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) return path;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> save_screenshot(const Frame& frame, PixelAspect aspect,
                                                     const std::filesystem::path& folder,
                                                     std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "cannot make the folder " + folder.string() + ": " + made.message();
    return std::nullopt;
  }
  std::optional<std::filesystem::path> path = next_screenshot_path(folder);
  if (!path) {
    error = "no free screenshot name left in " + folder.string();
    return std::nullopt;
  }
  const int across = 5;
  const int down = aspect == PixelAspect::Crt ? 6 : 5;
  const std::vector<std::uint8_t> rgb =
      enlarge_rgb(frame_to_rgb(frame), kScreenWidth, kScreenHeight, across, down);
  // A new file: nothing made at the name meanwhile is replaced.
  if (!write_png(*path, kScreenWidth * across, kScreenHeight * down, rgb, error,
                 ExistingFile::Keep)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace tavek
