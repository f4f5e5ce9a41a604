#include "platform/headless/headless_platform.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavek {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
// The virtual clock moves on by whole milliseconds in idle(): a busy loop
// sees time pass as it would, one millisecond a pass, though a pass in which
// nothing can change is skipped rather than run.
constexpr std::int64_t kIdleStepUs = 1'000;
// How much earlier than computed the next tick or a tone's end is looked for,
// so that rounding never lets a pass land after it.
constexpr std::int64_t kEarlyUs = 2;

std::int64_t to_us(double seconds) { return std::llround(seconds * kMicrosPerSecond); }
double seconds_of(std::int64_t us) { return static_cast<double>(us) / kMicrosPerSecond; }

// The start of the first display frame after `now_us`: frames fall on an
// absolute schedule, k/70 s after the start.
std::int64_t next_frame_us(std::int64_t now_us) {
  const std::int64_t frame = now_us * kFramesPerSecond / kMicrosPerSecond + 1;
  return (frame * kMicrosPerSecond + kFramesPerSecond - 1) / kFramesPerSecond;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(Options options)
    : m_options(std::move(options)), m_script(std::move(m_options.script), m_options.shot_dir) {}

void HeadlessPlatform::present(const Frame& frame) {
  m_pixels = &frame.pixels;
  m_palette = &frame.palette;
  m_version = frame.version;
}

void HeadlessPlatform::take_keys(KeyBuffer& buffer) {
  buffer.insert(buffer.end(), m_arrived.begin(), m_arrived.end());
  m_arrived.clear();
  if (m_pixels) {
    const Frame shown{*m_pixels, *m_palette, 0};
    m_script.run_due_steps(buffer, m_now_us, &shown);
  } else {
    m_script.run_due_steps(buffer, m_now_us, nullptr);
  }
  if (m_options.end_when_script_used_up && script_used_up() && buffer.empty()) {
    throw ProgramEnd{0};
  }
}

double HeadlessPlatform::time_of_day_s() {
  m_clock_read = true;
  const double seconds = m_options.clock_s + static_cast<double>(m_now_us) / kMicrosPerSecond;
  return std::fmod(seconds, kSecondsPerDay);
}

double HeadlessPlatform::monotonic_s() {
  m_clock_read = true;
  return seconds_of(m_now_us);
}

void HeadlessPlatform::start_tone(double frequency_hz, double duration_s) {
  m_tone_end_us = m_now_us + static_cast<std::int64_t>(std::floor(duration_s * kMicrosPerSecond));
  if (m_options.keep_tones) {
    m_tones.push_back({seconds_of(m_now_us), frequency_hz, duration_s * kTicksPerSecond});
  }
}

void HeadlessPlatform::idle() {
  // A new screen is shown one step after it was drawn, as a frame would be;
  // after that, nothing the game sees changes before the next change.
  // A display would show it at the next frame, which a film of the run
  // takes: that is a change too.
  if (!m_shown_version || *m_shown_version != m_version) {
    m_shown_version = m_version;
    m_frame_due_us = next_frame_us(m_now_us);
    advance_to(m_now_us + kIdleStepUs);
    return;
  }
  // A game that read no clock since the last pass (a menu waiting for a
  // key) sees nothing of the ticks: the pass goes straight to the next key,
  // tone's end or frame, so a day's wait costs what a second's does. One that
  // reads the clock sees every tick, as it would on the PC.
  const bool clock_seen = m_clock_read;
  m_clock_read = false;
  const std::int64_t ahead_us = next_change_us(clock_seen) - m_now_us;
  const std::int64_t steps = std::max<std::int64_t>(1, (ahead_us + kIdleStepUs - 1) / kIdleStepUs);
  advance_to(m_now_us + steps * kIdleStepUs);
}

std::int64_t HeadlessPlatform::next_change_us(bool clock_seen) const {
  // The clock ticks at whole multiples of 1/18.2 s of the time of day; the
  // turn of the day falls on a tick too. Unseen, the clock changes nothing
  // before the longest wait a script can ask for is over.
  std::int64_t next = m_now_us + to_us(kLongestScriptWait_s);
  if (clock_seen) {
    const double day_s = m_options.clock_s + static_cast<double>(m_now_us) / kMicrosPerSecond;
    const double next_tick_s = (std::floor(day_s * kTicksPerSecond) + 1) / kTicksPerSecond;
    next = m_now_us + std::llround((next_tick_s - day_s) * kMicrosPerSecond) - kEarlyUs;
  }
  auto sooner = [&](std::int64_t at_us) {
    if (at_us > m_now_us) next = std::min(next, at_us);
  };
  sooner(m_tone_end_us - kEarlyUs);
  sooner(m_frame_due_us);
  for (const TypedKeys& typed : m_typed) sooner(typed.at_us);
  if (!m_script.used_up()) sooner(m_script.due_us());
  return next;
}

void HeadlessPlatform::wait_frame() {
  ++m_frames;
  advance_to(next_frame_us(m_now_us));
}

void HeadlessPlatform::advance_to(std::int64_t now_us) {
  m_now_us = now_us;
  auto due = [&](const TypedKeys& typed) { return typed.at_us <= m_now_us; };
  for (const TypedKeys& typed : m_typed) {
    if (due(typed)) m_arrived.insert(m_arrived.end(), typed.keys.begin(), typed.keys.end());
  }
  std::erase_if(m_typed, due);
  if (m_on_tick) m_on_tick(seconds_of(m_now_us));
}

void HeadlessPlatform::type_at(double monotonic_s, std::vector<std::uint8_t> keys) {
  m_typed.push_back({to_us(monotonic_s), std::move(keys)});
}

std::string HeadlessPlatform::tone_log() const {
  std::string log;
  char line[96];
  for (const ToneRecord& tone : m_tones) {
    std::snprintf(line, sizeof line, "%.3f %g %g\n", tone.start_s, tone.frequency_hz,
                  tone.duration_ticks);
    log += line;
  }
  return log;
}

}  // namespace tavek
