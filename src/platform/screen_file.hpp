#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/whole_file.hpp"
#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {

// Whether the name ends in ".png" or ".vkd" (in any case), the two kinds of
// screen file there are.
bool is_screen_file_name(const std::filesystem::path& path);

// The most bytes a screen file of this name's kind can take, whatever the
// screen: a picture file's 64,007, a PNG's 64,000 pixels with its filter
// bytes, palette and chunks, for a screen that no compression makes smaller.
inline constexpr std::uint64_t kLargestPngScreenBytes = 70'000;
std::uint64_t largest_screen_file_bytes(const std::filesystem::path& path);

// Writes the screen to a file chosen by the name's ending: ".png" gives a
// 320 x 200 PNG, ".vkd" a picture file. The file is written whole or not at
// all (see formats/whole_file.hpp). Returns false with a reason.
// With ExistingFile::Keep a file already at the name is left as it is and
// the write fails.
bool write_screen_file(const std::filesystem::path& path, const Frame& frame, std::string& error,
                       ExistingFile existing = ExistingFile::Replace);
// The same into a place of a held folder, its kind chosen by `place.name`.
bool write_screen_file(const OutputPlace& place, const Frame& frame, std::string& error,
                       ExistingFile existing = ExistingFile::Replace);

}  // namespace tavek
