#include "platform/screen_file.hpp"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace tavek {
namespace {

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::string lower_extension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                 std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> encode_picture_file(const Pixels& pixels) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPictureHeaderBytes + pixels.size());
  bytes.push_back(kPictureMarker);
  put_u16(bytes, kScreenSegment);
  put_u16(bytes, 0);
  put_u16(bytes, static_cast<std::uint16_t>(pixels.size()));
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  return bytes;
}

std::vector<std::uint8_t> frame_to_rgb(const Frame& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (std::uint8_t index : frame.pixels) {
    const Rgb6 c = frame.palette[index];
    for (std::uint8_t v : {c.r, c.g, c.b}) rgb.push_back(static_cast<std::uint8_t>(v * 255 / 63));
  }
  return rgb;
}

bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.string().c_str(), "wb"), &std::fclose);
  if (!file) {
    error = "cannot create " + path.string();
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    error = "out of memory writing " + path.string();
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path.string();
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool write_screen_file(const std::filesystem::path& path, const Frame& frame, std::string& error) {
  const std::string ext = lower_extension(path);
  if (ext == ".png")
    return write_png(path, kScreenWidth, kScreenHeight, frame_to_rgb(frame), error);
  if (ext == ".vkd") return write_bytes(path, encode_picture_file(frame.pixels), error);
  error = "a screen file's name must end in .png or .vkd: " + path.string();
  return false;
}

}  // namespace tavek
