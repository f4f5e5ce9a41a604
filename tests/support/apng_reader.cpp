/*
 * Turns an animated PNG held in memory into whole RGB canvases, one per frame. read_apng first
 * walks the chunks, checking lengths, CRCs and sequence numbers, and gathers the header, the
 * palette and one Region per frame. Only then does it have decode_region wrap each Region's
 * compressed data as a still PNG for libpng, and lays the result on a canvas carried from frame to
 * frame. A non-empty problem text ends either stage.
 */
#include "support/apng_reader.hpp"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string_view>

namespace tavek::testing {
namespace {

constexpr std::uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};

// Big-endian, as PNG stores its numbers: bytes 0, 0, 1, 44 give 300. The caller makes sure that
// four bytes lie at `at`.
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type,
               std::span<const std::uint8_t> data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  const std::size_t from = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  put_u32(out, static_cast<std::uint32_t>(
                   crc32(0, out.data() + from, static_cast<uInt>(out.size() - from))));
}

struct Region {
  std::uint32_t width, height, x, y;
  double delay_s;
  std::vector<std::uint8_t> data;
};

// The rectangle as a PNG of its own, decoded by libpng into RGB.
bool decode_region(const Region& region, std::span<const std::uint8_t> header,
                   std::span<const std::uint8_t> plte, std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> png(std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> ihdr;
  put_u32(ihdr, region.width);
  put_u32(ihdr, region.height);
  // The last five header bytes (bit depth, colour type, compression, filter, interlace) hold for
  // every frame; only the size differs.
  ihdr.insert(ihdr.end(), header.begin() + 8, header.end());
  put_chunk(png, "IHDR", ihdr);
  if (!plte.empty()) put_chunk(png, "PLTE", plte);
  put_chunk(png, "IDAT", region.data);
  put_chunk(png, "IEND", {});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  image.format = PNG_FORMAT_RGB;
  // The size macro reads image.format, so the format is set first. The row stride of 0 below packs
  // rows at width * 3 bytes, which read_apng's row copy relies on.
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

}  // namespace

// Frames finished before one that fails to decode stay in the result, beside the problem text.
Apng read_apng(std::span<const std::uint8_t> bytes) {
  Apng film;
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    film.problem = "no PNG signature";
    return film;
  }
  // Both are views into `bytes`, not copies.
  std::span<const std::uint8_t> header, plte;
  std::vector<Region> regions;
  std::uint32_t frames_said = 0, sequence = 0;
  bool ended = false;
  for (std::size_t at = 8; at < bytes.size() && film.problem.empty();) {
    // Twelve bytes are the least a chunk takes: length, type and CRC, four each.
    if (at + 12 > bytes.size()) {
      film.problem = "a chunk cut short";
      break;
    }
    const std::uint32_t length = u32_at(bytes, at);
    if (at + 12 + length > bytes.size()) {
      film.problem = "a chunk cut short";
      break;
    }
    const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
    const auto data = bytes.subspan(at + 8, length);
    const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + at + 4, length + 4));
    if (crc != u32_at(bytes, at + 8 + length)) film.problem = "a bad CRC in " + type;
    at += 12 + length;
    // fcTL and fdAT share one counter, so a run may go fcTL 0, IDAT, fcTL 1, fdAT 2. Each call
    // advances it, hence its place last in the conditions below.
    const auto sequenced = [&]() {
      if (data.size() >= 4 && u32_at(data, 0) == sequence++) return true;
      film.problem = "frames out of sequence at " + type;
      return false;
    };
    if (type == "IHDR" && length == 13) {
      header = data;
      film.width = static_cast<int>(u32_at(data, 0));
      film.height = static_cast<int>(u32_at(data, 4));
    } else if (type == "acTL" && length == 8) {
      frames_said = u32_at(data, 0);
      film.plays = u32_at(data, 4);
    } else if (type == "PLTE") {
      plte = data;
    } else if (type == "fcTL" && length == 26 && sequenced()) {
      // With both bytes 0 a frame simply overwrites its rectangle and stays, so copying rows is
      // enough to compose it.
      if (data[24] != 0 || data[25] != 0) film.problem = "a frame disposed of or blended";
      // A denominator of 0 stands for 100, so a delay of 5 over 0 is 0.05 s.
      const double denominator =
          ((data[22] << 8) | data[23]) == 0 ? 100 : ((data[22] << 8) | data[23]);
      regions.push_back({u32_at(data, 4),
                         u32_at(data, 8),
                         u32_at(data, 12),
                         u32_at(data, 16),
                         ((data[20] << 8) | data[21]) / denominator,
                         {}});
    } else if (type == "IDAT" && regions.size() == 1) {
      // An IDAT that comes before any fcTL is a still image outside the animation and is skipped.
      regions.back().data.insert(regions.back().data.end(), data.begin(), data.end());
    } else if (type == "fdAT" && !regions.empty() && sequenced()) {
      // The first four bytes are the sequence number, not image data.
      regions.back().data.insert(regions.back().data.end(), data.begin() + 4, data.end());
    } else if (type == "IEND") {
      ended = true;
    }
  }
  if (film.problem.empty() && (!ended || header.empty())) film.problem = "no IHDR or no IEND";
  if (film.problem.empty() && frames_said != regions.size()) film.problem = "acTL miscounts";
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(film.width) * film.height * 3, 0);
  std::vector<std::uint8_t> rgb;
  for (const Region& region : regions) {
    if (!film.problem.empty()) break;
    if (region.x + region.width > static_cast<std::uint32_t>(film.width) ||
        region.y + region.height > static_cast<std::uint32_t>(film.height) ||
        !decode_region(region, header, plte, rgb)) {
      film.problem = "a frame that does not decode";
      break;
    }
    for (std::uint32_t y = 0; y < region.height; ++y) {
      // On a film 320 wide, the first row of a region at x 10, y 5 lands at byte (5 * 320 + 10) *
      // 3 = 4830.
      std::memcpy(&canvas[((region.y + y) * film.width + region.x) * 3], &rgb[y * region.width * 3],
                  region.width * 3);
    }
    film.frames.push_back({canvas, region.delay_s, static_cast<int>(region.width * region.height)});
  }
  return film;
}

}  // namespace tavek::testing
