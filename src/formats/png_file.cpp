/*
 * Turns game frames and index pictures into PNG bytes and writes them to disk. RGB pictures go
 * through libpng here, which hands its output piece by piece to a growing vector. Palette pictures
 * are packed by PalettePngFrames instead. Both writers encode the whole picture in memory first
 * and only then call write_whole_file, so a failed encoding never reaches the path.
 */
#include "formats/png_file.hpp"

#include <png.h>

#include "formats/png_frames.hpp"
#include "formats/whole_file.hpp"

namespace tavek {

std::vector<std::uint8_t> frame_to_rgb(const Frame& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (std::uint8_t index : frame.pixels) {
    // An index is one byte, so it stays within the palette's 256 colours.
    const Rgb6 c = frame.palette[index];
    for (std::uint8_t v : {c.r, c.g, c.b}) rgb.push_back(dac_to_8bit(v));
  }
  return rgb;
}

namespace {

// The vector arrives through the io pointer that encode_rgb gives to png_set_write_fn, and each
// call adds to its end.
void append_to_vector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Given a null flush function, libpng would use its default one, which treats the io pointer as a
// FILE.
void no_flush(png_structp) {}

// An RGB PNG of 8 bits a sample, row after row; nothing if memory ran out.
std::optional<std::vector<std::uint8_t>> encode_rgb(int width, int height,
                                                    const std::uint8_t* rows) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  // libpng reports an error by jumping back here, so this must be set before the calls below; the
  // structs are then freed and the partial bytes dropped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, &append_to_vector, &no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto row_bytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    // libpng takes rows as writable but does not write to them.
    png_write_row(png, const_cast<png_bytep>(rows + static_cast<std::size_t>(y) * row_bytes));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_png(int width, int height,
                                                    const std::vector<std::uint8_t>& rgb) {
  // Too few bytes would let the row loop read past the end: 320 by 200 needs 192,000. Extra bytes
  // are ignored. Widening the width first keeps the product out of int.
  if (rgb.size() < static_cast<std::size_t>(width) * height * 3) return std::nullopt;
  return encode_rgb(width, height, rgb.data());
}

std::optional<std::vector<std::uint8_t>> encode_palette_png(int width, int height,
                                                            std::span<const std::uint8_t> indices,
                                                            const Palette& palette) {
  return PalettePngFrames().encode(width, height, indices, palette);
}

bool write_palette_png(const std::filesystem::path& path, int width, int height,
                       std::span<const std::uint8_t> indices, const Palette& palette,
                       std::string& error, ExistingFile existing) {
  const std::optional<std::vector<std::uint8_t>> bytes =
      encode_palette_png(width, height, indices, palette);
  if (!bytes) {
    error = "out of memory writing " + path.string();
    return false;
  }
  return write_whole_file(path, *bytes, error, existing);
}

bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb, std::string& error, ExistingFile existing) {
  const std::optional<std::vector<std::uint8_t>> bytes = encode_png(width, height, rgb);
  if (!bytes) {
    error = "out of memory writing " + path.string();
    return false;
  }
  return write_whole_file(path, *bytes, error, existing);
}

}  // namespace tavek
