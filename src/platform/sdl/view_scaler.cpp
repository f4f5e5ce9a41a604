#include "platform/sdl/view_scaler.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavek {
namespace {

// Mixes two pixels byte by byte, `weight` 256ths of the way from `a` to `b`;
// the four bytes are done two at a time in 16-bit lanes.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  if (weight == 0) return a;
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t even =
      (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const std::uint32_t odd =
      (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
  return even | odd;
}

}  // namespace

std::vector<ViewScaler::Tap> ViewScaler::taps(int screen_size, int view_size, int factor) {
  // A smooth shrink of the enlarged screen samples it at each output pixel's
  // centre between the two nearest enlarged pixels, which belong to the same
  // screen pixel everywhere but at its edge.
  const int enlarged = screen_size * factor;
  std::vector<Tap> out(static_cast<std::size_t>(view_size));
  for (int i = 0; i < view_size; ++i) {
    const double at = std::max(0.0, (i + 0.5) * enlarged / view_size - 0.5);
    const int left = std::min(static_cast<int>(at), enlarged - 1);
    const int right = std::min(left + 1, enlarged - 1);
    Tap& tap = out[static_cast<std::size_t>(i)];
    tap.from = static_cast<std::uint16_t>(left / factor);
    tap.to = static_cast<std::uint16_t>(right / factor);
    if (tap.from != tap.to) tap.weight = static_cast<std::uint16_t>(std::lround((at - left) * 256));
  }
  return out;
}

void ViewScaler::set_view(int w, int h) {
  if (w == m_w && h == m_h) return;
  m_w = std::max(w, 0);
  m_h = std::max(h, 0);
  // The smallest whole factor that covers the view, so that the smooth step
  // only ever shrinks. Unlike a texture on a graphics card, nothing here
  // limits its size.
  const int factor = std::max(
      {1, (m_w + kScreenWidth - 1) / kScreenWidth, (m_h + kScreenHeight - 1) / kScreenHeight});
  m_across = taps(kScreenWidth, m_w, factor);
  m_down = taps(kScreenHeight, m_h, factor);
  m_rows.assign(static_cast<std::size_t>(m_w) * kScreenHeight, 0);
}

void ViewScaler::draw(const Pixels& pixels, const std::array<std::uint32_t, 256>& colours,
                      std::uint32_t* out, int pitch_px) {
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* source = &pixels[static_cast<std::size_t>(y) * kScreenWidth];
    std::uint32_t* row = &m_rows[static_cast<std::size_t>(y) * m_w];
    for (int x = 0; x < m_w; ++x) {
      const Tap& tap = m_across[static_cast<std::size_t>(x)];
      row[x] = mix(colours[source[tap.from]], colours[source[tap.to]], tap.weight);
    }
  }
  for (int y = 0; y < m_h; ++y) {
    const Tap& tap = m_down[static_cast<std::size_t>(y)];
    std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * pitch_px;
    const std::uint32_t* upper = &m_rows[static_cast<std::size_t>(tap.from) * m_w];
    if (tap.weight == 0) {
      std::memcpy(target, upper, static_cast<std::size_t>(m_w) * sizeof *target);
      continue;
    }
    const std::uint32_t* lower = &m_rows[static_cast<std::size_t>(tap.to) * m_w];
    for (int x = 0; x < m_w; ++x) target[x] = mix(upper[x], lower[x], tap.weight);
  }
}

}  // namespace tavek
