#include "platform/screen_file.hpp"

#include <algorithm>

#include "formats/picture_file.hpp"
#include "formats/png_file.hpp"
#include "formats/whole_file.hpp"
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

bool write_screen_file(const std::filesystem::path& path, const Frame& frame, std::string& error,
                       ExistingFile existing) {
  const std::string ext = lower_extension(path);
  if (ext == ".png")
    return write_palette_png(path, kScreenWidth, kScreenHeight, frame.pixels, frame.palette, error,
                             existing);
  if (ext == ".vkd")
    return write_whole_file(path, encode_picture_file(frame.pixels), error, existing);
  error = "a screen file's name must end in .png or .vkd: " + path.string();
  return false;
}

}  // namespace tavek
