#include "formats/png_file.hpp"

#include <png.h>

#include <array>

#include "formats/whole_file.hpp"

namespace tavek {

std::vector<std::uint8_t> frame_to_rgb(const Frame& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (std::uint8_t index : frame.pixels) {
    const Rgb6 c = frame.palette[index];
    for (std::uint8_t v : {c.r, c.g, c.b}) rgb.push_back(dac_to_8bit(v));
  }
  return rgb;
}

namespace {

void append_to_vector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void no_flush(png_structp) {}

// Measured on a film of the story's scenes: deflate's level 3 packs a frame
// in about 5.3 KB in 0.35 ms; level 4 saves 6 % of the bytes for half as much
// time again, level 6 (zlib's default) 21 % for three times the time, level
// 9 24 % for fourteen times. Filtering the rows only makes them larger: the
// pictures are runs and dithers of palette indices, not gradients.
constexpr int kPaletteLevel = 3;
// One IDAT chunk for most screens.
constexpr std::size_t kPaletteChunkBytes = 64 * 1024;
// A screen of the game packs into about 5 KB; room for most at once.
constexpr std::size_t kPaletteReserve = 16 * 1024;

// A PNG of 8 bits a sample, `bytes_per_pixel` of them a pixel in `rows`, row
// after row. `set_up` adds what the header alone does not say before the rows
// go in; nothing if memory ran out.
template <typename SetUp>
std::optional<std::vector<std::uint8_t>> encode(int width, int height, int colour_type,
                                                int bytes_per_pixel, const std::uint8_t* rows,
                                                std::size_t reserve, SetUp set_up) {
  std::vector<std::uint8_t> out;
  out.reserve(reserve);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, &append_to_vector, &no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  set_up(png, info);
  png_write_info(png, info);
  const auto row_bytes = static_cast<std::size_t>(width) * bytes_per_pixel;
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
  if (rgb.size() < static_cast<std::size_t>(width) * height * 3) return std::nullopt;
  return encode(width, height, PNG_COLOR_TYPE_RGB, 3, rgb.data(), 0, [](png_structp, png_infop) {});
}

std::optional<std::vector<std::uint8_t>> encode_palette_png(int width, int height,
                                                            std::span<const std::uint8_t> indices,
                                                            const Palette& palette) {
  if (indices.size() < static_cast<std::size_t>(width) * height) return std::nullopt;
  std::array<png_color, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] =
        png_color{dac_to_8bit(palette[i].r), dac_to_8bit(palette[i].g), dac_to_8bit(palette[i].b)};
  }
  return encode(width, height, PNG_COLOR_TYPE_PALETTE, 1, indices.data(), kPaletteReserve,
                [&colours](png_structp png, png_infop info) {
                  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
                  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
                  png_set_compression_level(png, kPaletteLevel);
                  png_set_compression_buffer_size(png, kPaletteChunkBytes);
                });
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
