#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc.hpp"
#include "platform/window_settings.hpp"
#include "screen/screen.hpp"

namespace tavek {

// A picture of one byte a pixel (the screen's palette indices) enlarged by
// whole factors with sharp pixels.
std::vector<std::uint8_t> enlarge_pixels(std::span<const std::uint8_t> pixels, int width,
                                         int height, int across, int down);

// The first free name tavek-001.png, tavek-002.png, ... in `folder`.
std::optional<std::filesystem::path> next_screenshot_path(const std::filesystem::path& folder);

// Saves the screen as the window shows it: 1600 x 1200 with CRT pixels
// (each pixel 5 wide and 6 tall), 1600 x 1000 with square ones, making the
// folder first if it is not there. Returns the file written, or nullopt with
// a reason.
std::optional<std::filesystem::path> save_screenshot(const Frame& frame, PixelAspect aspect,
                                                     const std::filesystem::path& folder,
                                                     std::string& error);

}  // namespace tavek
