/*
 * Saves the game's screen as an enlarged palette PNG. save_screenshot makes the folder, takes the
 * first free number, enlarges the pixels and writes the file; a failure at any of these steps
 * fills `error` and returns nullopt. The pixels stay palette indices throughout, so the frame's
 * palette goes to the writer unchanged.
 */
#include "platform/sdl/screenshot.hpp"

#include <algorithm>
#include <cstdio>

#include "formats/png_file.hpp"

namespace tavek {

// Expects at least width * height bytes in `pixels`. Each source row is widened once, then copied
// down. With width 2, across 5 and down 6, an output row is 10 bytes and source row 1 starts at 1
// * 6 * 10 = 60.
std::vector<std::uint8_t> enlarge_pixels(std::span<const std::uint8_t> pixels, int width,
                                         int height, int across, int down) {
  const auto out_width = static_cast<std::size_t>(width) * across;
  std::vector<std::uint8_t> out(out_width * height * down);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = &pixels[static_cast<std::size_t>(y) * width];
    std::uint8_t* row = &out[static_cast<std::size_t>(y) * down * out_width];
    for (int x = 0; x < width; ++x) {
      std::fill_n(row + static_cast<std::size_t>(x) * across, across, source[x]);
    }
    // The other rows of the pixel are copies of the first.
    for (int k = 1; k < down; ++k) std::copy_n(row, out_width, row + k * out_width);
  }
  return out;
}

std::optional<std::filesystem::path> next_screenshot_path(const std::filesystem::path& folder) {
  // The lowest free number wins, so a deleted picture's number is used again. With all 999 taken
  // the result is nullopt.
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
  // Pixels 6 tall to 5 wide stretch the picture to the 4:3 shape of a CRT: 320 * 5 = 1600 by 200 *
  // 6 = 1200.
  const int down = aspect == PixelAspect::Crt ? 6 : 5;
  const std::vector<std::uint8_t> pixels =
      enlarge_pixels(frame.pixels, kScreenWidth, kScreenHeight, across, down);
  // A new file: nothing made at the name meanwhile is replaced.
  if (!write_palette_png(*path, kScreenWidth * across, kScreenHeight * down, pixels, frame.palette,
                         error, ExistingFile::Keep)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace tavek
