#include "formats/png_frames.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace tavek {
namespace {

// Deflate's level 3 packs a screen of the game's pictures at about 0.24 ms;
// level 2 saves a third of that for 9 % more bytes, level 6 (zlib's default)
// saves 25 % of the bytes for three and a half times the time. Filtering
// the rows only makes them larger: the pictures are runs and dithers of
// palette indices, not gradients.
constexpr int kPaletteLevel = 3;

// Rows packed on their own. Measured on the film of docs/bridge.keys: bands
// of 40 rows take 3 % more bytes than one stream for the screen, bands of 8
// rows 21 % more; a frame packs in 0.06 ms (bands of 40) against 0.24 ms for
// the whole screen each time.
constexpr int kBandRows = 40;

}  // namespace

void append_png_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void append_png_chunk(std::vector<std::uint8_t>& out, std::string_view type,
                      std::span<const std::uint8_t> data) {
  append_png_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, nullptr, 0);
  crc = crc32_z(crc, out.data() + type_at, out.size() - type_at);
  append_png_u32(out, static_cast<std::uint32_t>(crc));
}

void append_palette_png_header(std::vector<std::uint8_t>& out, int width, int height) {
  static constexpr std::uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
  out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> header;
  append_png_u32(header, static_cast<std::uint32_t>(width));
  append_png_u32(header, static_cast<std::uint32_t>(height));
  // 8 bits a pixel, palette colour, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 3, 0, 0, 0});
  append_png_chunk(out, "IHDR", header);
}

std::vector<std::uint8_t> plte_data(const Palette& palette) {
  std::vector<std::uint8_t> data;
  data.reserve(palette.size() * 3);
  for (const Rgb6& c : palette) {
    for (std::uint8_t v : {c.r, c.g, c.b}) data.push_back(dac_to_8bit(v));
  }
  return data;
}

Deflater::Deflater(int level, bool zlib_header) : m_stream(std::make_unique<z_stream_s>()) {
  // The state is made once; memLevel 8 and a 32 KB window are zlib's own.
  m_ready = deflateInit2(m_stream.get(), level, Z_DEFLATED, zlib_header ? 15 : -15, 8,
                         Z_DEFAULT_STRATEGY) == Z_OK;
}

Deflater::~Deflater() {
  if (m_ready) deflateEnd(m_stream.get());
}

bool Deflater::pack(std::span<const std::uint8_t> in, bool last, std::vector<std::uint8_t>& out) {
  if (!m_ready || deflateReset(m_stream.get()) != Z_OK) return false;
  z_stream& z = *m_stream;
  const std::size_t start = out.size();
  // Room for the worst case, and the marker that ends a piece on a byte.
  out.resize(start + deflateBound(&z, static_cast<uLong>(in.size())) + 16);
  z.next_in = const_cast<Bytef*>(in.data());  // zlib reads it only
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data() + start;
  z.avail_out = static_cast<uInt>(out.size() - start);
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  const bool done = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
  out.resize(done ? out.size() - z.avail_out : start);
  return done;
}

void append_png_rows(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> indices,
                     int stride, const PixelRect& rect) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    out.push_back(0);
    const auto row = indices.begin() + static_cast<std::ptrdiff_t>(y) * stride + rect.x;
    out.insert(out.end(), row, row + rect.width);
  }
}

PalettePngFrames::PalettePngFrames() : m_deflater(kPaletteLevel, false) {}

bool PalettePngFrames::pack_band(Band& band, std::span<const std::uint8_t> rows, bool last) {
  band.rows.assign(rows.begin(), rows.end());
  band.packed.clear();
  band.adler = adler32_z(adler32(0L, nullptr, 0), rows.data(), rows.size());
  if (m_deflater.pack(rows, last, band.packed)) return true;
  band.rows.clear();  // never taken for a band packed whole
  return false;
}

std::optional<std::vector<std::uint8_t>> PalettePngFrames::encode(
    int width, int height, std::span<const std::uint8_t> indices, const Palette& palette) {
  if (width <= 0 || height <= 0 ||
      indices.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return std::nullopt;
  }
  if (width != m_width || height != m_height) {
    m_width = width;
    m_height = height;
    m_bands.assign(static_cast<std::size_t>((height + kBandRows - 1) / kBandRows), Band{});
  }
  if (m_palette != palette) {
    m_palette = palette;
    m_plte = plte_data(palette);
  }
  // The zlib stream: its header, each band's deflate data (all but the last
  // ending on a whole byte, so that they join), the checksum of them all.
  std::vector<std::uint8_t> data = {0x78, 0x5e};
  uLong adler = adler32(0L, nullptr, 0);
  for (std::size_t k = 0; k < m_bands.size(); ++k) {
    const int y = static_cast<int>(k) * kBandRows;
    const PixelRect rect{0, y, width, std::min(kBandRows, height - y)};
    m_rows.clear();
    append_png_rows(m_rows, indices, width, rect);
    Band& band = m_bands[k];
    if (band.rows != m_rows && !pack_band(band, m_rows, k + 1 == m_bands.size())) {
      return std::nullopt;
    }
    data.insert(data.end(), band.packed.begin(), band.packed.end());
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(m_rows.size()));
  }
  append_png_u32(data, static_cast<std::uint32_t>(adler));

  std::vector<std::uint8_t> out;
  out.reserve(data.size() + m_plte.size() + 64);
  append_palette_png_header(out, width, height);
  append_png_chunk(out, "PLTE", m_plte);
  append_png_chunk(out, "IDAT", data);
  append_png_chunk(out, "IEND", {});
  return out;
}

}  // namespace tavek
