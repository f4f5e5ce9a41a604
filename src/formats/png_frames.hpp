#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "screen/screen.hpp"

struct z_stream_s;

namespace tavek {

// A rectangle of a picture, in pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// Appends a number as PNG writes them: four bytes, the most significant first.
void append_png_u32(std::vector<std::uint8_t>& out, std::uint32_t value);

// Appends a PNG chunk to `out`: its length, its type, `data` and its CRC.
void append_png_chunk(std::vector<std::uint8_t>& out, std::string_view type,
                      std::span<const std::uint8_t> data);

// Appends the PNG signature and the IHDR of a picture of 8-bit palette
// indices, `width` by `height`.
void append_palette_png_header(std::vector<std::uint8_t>& out, int width, int height);

// The PLTE chunk's data: the palette's 256 colours, scaled to 8 bits.
std::vector<std::uint8_t> plte_data(const Palette& palette);

// One deflate state for every picture of a film. zlib's state for a level
// is a quarter of a megabyte; made and freed for each of thousands of
// frames, the memory goes back to the system and is faulted in again each
// time: a film of 253 frames took 9,951 page faults where its run without
// the film takes 612.
class Deflater {
 public:
  // `zlib_header`: a zlib stream (header, data, checksum), as a PNG's image
  // data is; otherwise bare deflate data, to be joined with others.
  Deflater(int level, bool zlib_header);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Packs `in` alone, from a fresh start, and appends the packed bytes to
  // `out`. `last`: the stream ends here; otherwise it ends on a whole byte
  // where the next packed piece may follow. False if memory ran out.
  bool pack(std::span<const std::uint8_t> in, bool last, std::vector<std::uint8_t>& out);

 private:
  std::unique_ptr<z_stream_s> m_stream;
  bool m_ready = false;
};

// Each row of the rectangle of a picture `stride` pixels wide, behind the
// filter byte "none": the data that a PNG of that rectangle packs.
void append_png_rows(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> indices,
                     int stride, const PixelRect& rect);

// Palette PNG files of a film's frames, one after another. The rows are
// packed in bands, each on its own, so that a band that has not changed
// since the last frame keeps the bytes it packed to: a frame of a film
// mostly changes a few rows, and packs in a fifth of the time a whole
// screen takes, for a file 3 % larger. A single picture packs the same way.
class PalettePngFrames {
 public:
  PalettePngFrames();

  // The whole PNG file of the picture; nothing if memory ran out or
  // `indices` is short of the picture.
  std::optional<std::vector<std::uint8_t>> encode(int width, int height,
                                                  std::span<const std::uint8_t> indices,
                                                  const Palette& palette);

 private:
  struct Band {
    std::vector<std::uint8_t> rows;    // the rows as last packed, filter bytes included
    std::vector<std::uint8_t> packed;  // and their deflate data
    unsigned long adler = 1;           // their checksum
  };
  bool pack_band(Band& band, std::span<const std::uint8_t> rows, bool last);

  Deflater m_deflater;
  int m_width = 0;
  int m_height = 0;
  std::vector<Band> m_bands;
  std::vector<std::uint8_t> m_rows;  // scratch: one band's rows
  std::optional<Palette> m_palette;
  std::vector<std::uint8_t> m_plte;
};

}  // namespace tavek
