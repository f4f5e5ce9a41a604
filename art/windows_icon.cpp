#include "windows_icon.hpp"

#include <cstddef>

namespace tavek::art {
namespace {

constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kBitmapHeaderBytes = 40;

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// The AND mask's rows, one bit a pixel, padded to whole 32-bit words.
std::size_t mask_row_bytes(int width) { return static_cast<std::size_t>((width + 31) / 32) * 4; }

std::size_t bitmap_bytes(const RgbImage& image) {
  const auto w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  return kBitmapHeaderBytes + w * h * 4 + mask_row_bytes(image.width) * h;
}

// A directory entry's width and height: 0 stands for 256.
std::uint8_t entry_side(int side) { return static_cast<std::uint8_t>(side >= 256 ? 0 : side); }

void put_bitmap(std::vector<std::uint8_t>& out, const RgbImage& image) {
  put32(out, kBitmapHeaderBytes);
  put32(out, static_cast<std::uint32_t>(image.width));
  // The height covers the colour rows and the mask's rows.
  put32(out, static_cast<std::uint32_t>(image.height * 2));
  put16(out, 1);
  put16(out, 32);
  for (int i = 0; i < 6; ++i) put32(out, 0);
  // Bottom row first, blue, green, red, alpha.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
      out.push_back(image.rgb[at + 2]);
      out.push_back(image.rgb[at + 1]);
      out.push_back(image.rgb[at]);
      out.push_back(0xFF);
    }
  }
  // Every mask bit 0: each pixel is drawn.
  out.insert(out.end(), mask_row_bytes(image.width) * image.height, 0);
}

}  // namespace

std::vector<std::uint8_t> encode_ico(std::span<const RgbImage> images) {
  std::vector<std::uint8_t> out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<unsigned>(images.size()));
  std::size_t offset = kHeaderBytes + kEntryBytes * images.size();
  for (const RgbImage& image : images) {
    out.push_back(entry_side(image.width));
    out.push_back(entry_side(image.height));
    out.push_back(0);
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<std::uint32_t>(bitmap_bytes(image)));
    put32(out, static_cast<std::uint32_t>(offset));
    offset += bitmap_bytes(image);
  }
  for (const RgbImage& image : images) put_bitmap(out, image);
  return out;
}

}  // namespace tavek::art
