#pragma once
#include <cstdint>
#include <limits>

#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {

// One display frame.
inline constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
// A wait with nothing due: over only when an event comes.
inline constexpr double kUntilAnEvent = std::numeric_limits<double>::infinity();

// When a back-end on a real clock (the window, the page) shows the screen and
// how long it may wait. Times are the back-end's monotonic seconds; the clock
// the game reads is that plus the time of day at which the run started.
//
// - Frames fall on an absolute schedule, so an animation of n frames takes
//   n / 70 s however long each step took to draw; a caller late by more than
//   a frame starts a new schedule rather than racing to catch up.
// - A changed screen is shown at most once a frame.
// - A waiting game needs to look again only when something it could see has
//   changed: the next tick of its clock (it reads the clock in whole ticks),
//   the next frame due for a screen not yet shown, the end of a tone. A key
//   ends the back-end's wait sooner.
// - The tick matters only to a game that looks at the clock. One that has
//   not read it since its last wait (a menu, a round waiting for a letter, a
//   story page) sees nothing change until a key comes, and is left to wait
//   for one alone, as a bare window does.
class FramePacer {
 public:
  explicit FramePacer(double clock_start_s = 0.0) : m_clock_start_s(clock_start_s) {}

  // The start of the frame `wait_frame()` is in, at `now_s`; returns when that
  // frame ends and the next begins.
  double frame_end_s(double now_s);

  // Whether a changed screen may be shown at `now_s`, and noting that it was.
  bool show_due(double now_s) const { return now_s >= m_next_show_s; }
  void shown(double now_s);

  // A tone that started at `now_s` and lasts `duration_s`.
  void tone_started(double now_s, double duration_s) { m_tone_end_s = now_s + duration_s; }

  // The time of the next tick of the game's clock after `now_s`.
  double next_tick_s(double now_s) const;

  // The game asked for the time: its next wait ends by the next tick.
  void clock_read() { m_clock_read = true; }

  // Until when a game that found nothing to do at `now_s` may be left to
  // wait; `screen_waiting` when it has a changed screen not shown yet.
  // kUntilAnEvent when nothing it could see is due. A wait starts the
  // question of whether the game reads the clock afresh.
  double idle_until_s(double now_s, bool screen_waiting);

 private:
  double m_clock_start_s;
  bool m_anchored = false;
  double m_anchor_s = 0.0;
  std::int64_t m_frames = 0;
  double m_next_show_s = 0.0;
  double m_tone_end_s = 0.0;
  bool m_clock_read = false;
};

}  // namespace tavek
