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
  m_rows_drawn = false;
}

std::pair<int, int> ViewScaler::showing(const std::vector<Tap>& taps, int first, int end) {
  // Both ends of the taps only ever grow along the axis.
  const auto begin = std::partition_point(taps.begin(), taps.end(),
                                          [&](const Tap& tap) { return tap.to < first; });
  const auto past =
      std::partition_point(begin, taps.end(), [&](const Tap& tap) { return tap.from < end; });
  return {static_cast<int>(begin - taps.begin()), static_cast<int>(past - taps.begin())};
}

ViewRect ViewScaler::draw(const Pixels& pixels, const std::array<std::uint32_t, 256>& colours,
                          std::uint32_t* out, int pitch_px, ScreenRect changed) {
  if (!m_rows_drawn) changed = kWholeScreen;
  changed.left = std::clamp(changed.left, 0, kScreenWidth);
  changed.right = std::clamp(changed.right, changed.left, kScreenWidth);
  changed.top = std::clamp(changed.top, 0, kScreenHeight);
  changed.bottom = std::clamp(changed.bottom, changed.top, kScreenHeight);
  if (changed.empty() || m_w == 0 || m_h == 0) return {};
  m_rows_drawn = true;
  const auto [x0, x1] = showing(m_across, changed.left, changed.right);
  const auto [y0, y1] = showing(m_down, changed.top, changed.bottom);
  const std::size_t run = static_cast<std::size_t>(x1 - x0);

  // Across: the changed screen rows at the view's width, where they changed.
  for (int y = changed.top; y < changed.bottom; ++y) {
    const std::uint8_t* source = &pixels[static_cast<std::size_t>(y) * kScreenWidth];
    std::uint32_t* row = &m_rows[static_cast<std::size_t>(y) * m_w];
    for (int x = x0; x < x1; ++x) {
      const Tap& tap = m_across[static_cast<std::size_t>(x)];
      row[x] = mix(colours[source[tap.from]], colours[source[tap.to]], tap.weight);
    }
  }
  // Down: the view's rows that show them.
  for (int y = y0; y < y1; ++y) {
    const Tap& tap = m_down[static_cast<std::size_t>(y)];
    std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * pitch_px + x0;
    const std::uint32_t* upper = &m_rows[static_cast<std::size_t>(tap.from) * m_w + x0];
    if (tap.weight == 0) {
      std::memcpy(target, upper, run * sizeof *target);
      continue;
    }
    const std::uint32_t* lower = &m_rows[static_cast<std::size_t>(tap.to) * m_w + x0];
    for (std::size_t x = 0; x < run; ++x) target[x] = mix(upper[x], lower[x], tap.weight);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

ScreenRect changed_rect(const Pixels& before, const Pixels& after) {
  ScreenRect rect{kScreenWidth, kScreenHeight, 0, 0};
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * kScreenWidth;
    const std::uint8_t* a = &before[start];
    const std::uint8_t* b = &after[start];
    if (std::memcmp(a, b, kScreenWidth) == 0) continue;
    int left = 0, right = kScreenWidth;
    while (a[left] == b[left]) ++left;
    while (a[right - 1] == b[right - 1]) --right;
    rect.left = std::min(rect.left, left);
    rect.right = std::max(rect.right, right);
    rect.top = std::min(rect.top, y);
    rect.bottom = y + 1;
  }
  return rect.empty() ? ScreenRect{} : rect;
}

}  // namespace tavek
