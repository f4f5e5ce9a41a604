#include "formats/png_animated.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tavek {
namespace {

// Most frames of a film store a few rows; the screens that change whole (a
// new picture, a new page) are few, and pack at level 6 to a fifth fewer
// bytes than at level 3, for three times the time.
constexpr int kFilmLevel = 6;

// APNG's frame controls: each frame is drawn over the one before, which
// stays as it was when the next comes.
constexpr std::uint8_t kDisposeNone = 0;
constexpr std::uint8_t kBlendSource = 0;

void append_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// Where `now` differs from `before`, both `width` wide: the smallest
// rectangle that holds every pixel that changed.
PixelRect changed_rect(std::span<const std::uint8_t> before, std::span<const std::uint8_t> now,
                       int width, int height) {
  const auto row = [&](std::span<const std::uint8_t> picture, int y) {
    return picture.data() + static_cast<std::ptrdiff_t>(y) * width;
  };
  const auto row_changed = [&](int y) {
    return std::memcmp(row(before, y), row(now, y), static_cast<std::size_t>(width)) != 0;
  };
  int top = 0;
  while (top < height && !row_changed(top)) ++top;
  if (top == height) return {};
  int bottom = height - 1;
  while (!row_changed(bottom)) --bottom;
  int left = width;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < left; ++x) {
      if (row(before, y)[x] != row(now, y)[x]) left = x;
    }
    for (int x = width - 1; x > right; --x) {
      if (row(before, y)[x] != row(now, y)[x]) right = x;
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

std::array<std::uint8_t, 3> colour_of(const Rgb6& c) {
  return {dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b)};
}

}  // namespace

FrameDelay frame_delay(double seconds, int frames_per_second) {
  const double frames = std::round(seconds * frames_per_second);
  if (frames >= 1 && frames <= 65535 && std::abs(seconds * frames_per_second - frames) < 1e-4) {
    return {static_cast<std::uint16_t>(frames), static_cast<std::uint16_t>(frames_per_second)};
  }
  for (const std::uint16_t denominator : {1000, 100, 10, 1}) {
    const double count = std::round(seconds * denominator);
    if (count <= 65535) {
      return {static_cast<std::uint16_t>(std::max(1.0, count)), denominator};
    }
  }
  return {65535, 1};  // 18 hours, as long as a frame can be
}

AnimatedPng::AnimatedPng(int width, int height, int frames_per_second)
    : m_width(width),
      m_height(height),
      m_frames_per_second(frames_per_second),
      m_deflater(kFilmLevel, true) {}

bool AnimatedPng::in_film_colours(std::span<const std::uint8_t> indices, const Palette& palette,
                                  std::vector<std::uint8_t>& out) {
  std::array<int, 256> to_film{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto wanted = colour_of(palette[i]);
    to_film[i] = -1;
    for (std::size_t j = 0; j < m_palette.size() && to_film[i] < 0; ++j) {
      if (colour_of(m_palette[j]) == wanted) to_film[i] = static_cast<int>(j);
    }
  }
  out.resize(indices.size());
  for (std::size_t k = 0; k < indices.size(); ++k) {
    const int index = to_film[indices[k]];
    if (index < 0) return false;
    out[k] = static_cast<std::uint8_t>(index);
  }
  return true;
}

bool AnimatedPng::add_frame(std::span<const std::uint8_t> indices, const Palette& palette,
                            double at_s, std::string& problem) {
  const std::size_t size = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
  if (indices.size() < size) {
    problem = "a frame smaller than the film";
    return false;
  }
  indices = indices.first(size);
  if (m_frames.empty()) {
    m_palette = palette;
  } else if (palette != m_palette) {
    if (!in_film_colours(indices, palette, m_mapped)) {
      problem = "a frame holds a colour that its first frame's palette has not";
      return false;
    }
    indices = m_mapped;
  }
  const PixelRect rect = m_frames.empty() ? PixelRect{0, 0, m_width, m_height}
                                          : changed_rect(m_shown, indices, m_width, m_height);
  if (rect.empty()) return true;
  m_rows.clear();
  append_png_rows(m_rows, indices, m_width, rect);
  Stored frame{rect, at_s, {}};
  if (!m_deflater.pack(m_rows, true, frame.data)) {
    problem = "out of memory";
    return false;
  }
  m_frames.push_back(std::move(frame));
  m_shown.assign(indices.begin(), indices.end());
  return true;
}

std::optional<std::vector<std::uint8_t>> AnimatedPng::file(double end_s) const {
  if (m_frames.empty()) return std::nullopt;
  std::vector<std::uint8_t> out;
  append_palette_png_header(out, m_width, m_height);
  std::vector<std::uint8_t> chunk;
  append_png_u32(chunk, static_cast<std::uint32_t>(m_frames.size()));
  append_png_u32(chunk, 0);  // played over and over
  append_png_chunk(out, "acTL", chunk);
  append_png_chunk(out, "PLTE", plte_data(m_palette));

  // A delay of whole display frames is said as it is; any other runs to the
  // next frame's time from where the delays so far end, so that rounding
  // them never adds up.
  std::uint32_t sequence = 0;
  double shown_to_s = m_frames.front().at_s;
  for (std::size_t k = 0; k < m_frames.size(); ++k) {
    const Stored& frame = m_frames[k];
    const double next_s = k + 1 < m_frames.size() ? m_frames[k + 1].at_s : end_s;
    FrameDelay delay = frame_delay(next_s - frame.at_s, m_frames_per_second);
    if (delay.denominator != m_frames_per_second) {
      delay = frame_delay(next_s - shown_to_s, m_frames_per_second);
    }
    shown_to_s += static_cast<double>(delay.numerator) / delay.denominator;
    chunk.clear();
    append_png_u32(chunk, sequence++);
    append_png_u32(chunk, static_cast<std::uint32_t>(frame.rect.width));
    append_png_u32(chunk, static_cast<std::uint32_t>(frame.rect.height));
    append_png_u32(chunk, static_cast<std::uint32_t>(frame.rect.x));
    append_png_u32(chunk, static_cast<std::uint32_t>(frame.rect.y));
    append_u16(chunk, delay.numerator);
    append_u16(chunk, delay.denominator);
    chunk.push_back(kDisposeNone);
    chunk.push_back(kBlendSource);
    append_png_chunk(out, "fcTL", chunk);
    if (k == 0) {
      // The first frame is the picture itself, for viewers that show no
      // animation.
      append_png_chunk(out, "IDAT", frame.data);
      continue;
    }
    chunk.clear();
    append_png_u32(chunk, sequence++);
    chunk.insert(chunk.end(), frame.data.begin(), frame.data.end());
    append_png_chunk(out, "fdAT", chunk);
  }
  append_png_chunk(out, "IEND", {});
  return out;
}

}  // namespace tavek
