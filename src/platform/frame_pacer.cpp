#include "platform/frame_pacer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {
namespace {

// A screen that changes every frame is shown a little before its frame is
// quite over, so that the jitter of waking never makes it miss one.
constexpr double kShowSlack = 0.9;

}  // namespace

double FramePacer::frame_end_s(double now_s) {
  const double expected_s = m_anchor_s + static_cast<double>(m_frames) * kFrameSeconds;
  if (!m_anchored || now_s - expected_s > kFrameSeconds) {
    m_anchored = true;
    m_anchor_s = now_s;
    m_frames = 0;
  }
  ++m_frames;
  return m_anchor_s + static_cast<double>(m_frames) * kFrameSeconds;
}

void FramePacer::shown(double now_s) { m_next_show_s = now_s + kFrameSeconds * kShowSlack; }

double FramePacer::next_tick_s(double now_s) const {
  const double ticks = std::floor((m_clock_start_s + now_s) * kTicksPerSecond) + 1.0;
  return ticks / kTicksPerSecond - m_clock_start_s;
}

double FramePacer::idle_until_s(double now_s, bool screen_waiting) {
  double until_s = m_clock_read ? next_tick_s(now_s) : kUntilAnEvent;
  m_clock_read = false;
  if (screen_waiting) until_s = std::min(until_s, std::max(now_s, m_next_show_s));
  if (m_tone_end_s > now_s) until_s = std::min(until_s, m_tone_end_s);
  return until_s;
}

}  // namespace tavek
