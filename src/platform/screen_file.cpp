/*
 * Encodes a frame as a PNG or a picture file, chosen by the name's extension in any case, and
 * hands the bytes to write_whole_file. The path overload wraps its path in a place with no held
 * folder and takes the same route. A name with neither ending fails before anything is written.
 */
#include "platform/screen_file.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "formats/picture_file.hpp"
#include "formats/png_file.hpp"
#include "formats/whole_file.hpp"
#include "system/text.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

std::string lower_extension(const std::filesystem::path& path) {
  return lower_case(path.extension().string());
}

}  // namespace

bool is_screen_file_name(const std::filesystem::path& path) {
  const std::string ext = lower_extension(path);
  return ext == ".png" || ext == ".vkd";
}

std::uint64_t largest_screen_file_bytes(const std::filesystem::path& path) {
  // Every name but a .png one gets the picture file's bound, even one that is_screen_file_name
  // refuses.
  return lower_extension(path) == ".png"
             ? kLargestPngScreenBytes
             : static_cast<std::uint64_t>(kPictureHeaderBytes) + kScreenBytes;
}

bool write_screen_file(const OutputPlace& place, const Frame& frame, std::string& error,
                       ExistingFile existing) {
  const std::string ext = lower_extension(place.name);
  if (ext == ".png") {
    const std::optional<std::vector<std::uint8_t>> bytes =
        encode_palette_png(kScreenWidth, kScreenHeight, frame.pixels, frame.palette);
    // Encoding finishes before the file is touched, so a failure here leaves an existing file as
    // it was.
    if (!bytes) {
      error = "out of memory writing " + os::utf8_of(place.shown);
      return false;
    }
    return write_whole_file(place, *bytes, error, existing);
  }
  // Only the pixels go in; the frame's palette is not passed on.
  if (ext == ".vkd")
    return write_whole_file(place, encode_picture_file(frame.pixels), error, existing);
  error = "a screen file's name must end in .png or .vkd: " + os::utf8_of(place.shown);
  return false;
}

bool write_screen_file(const std::filesystem::path& path, const Frame& frame, std::string& error,
                       ExistingFile existing) {
  return write_screen_file(OutputPlace{nullptr, path, path}, frame, error, existing);
}

}  // namespace tavek
