#include "platform/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tavek {
namespace {

TEST(FramePacer, FramesKeepAnAbsoluteScheduleAndALateCallerStartsANewOne) {
  FramePacer pacer;
  // Steps that take uneven times, all within their frame: the frames still
  // end k/70 s after the first.
  const double start_s = 5.0;
  double now_s = start_s;
  for (int k = 1; k <= 116; ++k) {
    const double end_s = pacer.frame_end_s(now_s);
    EXPECT_NEAR(end_s, start_s + k * kFrameSeconds, 1e-9) << "frame " << k;
    now_s = end_s + (k % 3) * 0.004;  // the next step starts a little late
  }
  // A step that overran by more than a frame does not race to catch up.
  const double late_s = now_s + 2.5 * kFrameSeconds;
  EXPECT_NEAR(pacer.frame_end_s(late_s), late_s + kFrameSeconds, 1e-9);
  EXPECT_NEAR(pacer.frame_end_s(late_s + kFrameSeconds), late_s + 2 * kFrameSeconds, 1e-9);
}

TEST(FramePacer, ClockTicksFallOnTheGamesClockNotOnTheRunsStart) {
  // A run that started 0.01 s after midnight: the clock ticks at k / 18.2 s
  // of the day, 0.0449451 s into the run first.
  FramePacer pacer(0.01);
  const struct {
    double now_s, tick_s;
  } cases[] = {
      {0.0, 0.0449451},
      {0.0449, 0.0449451},
      {0.0450, 0.0998901},  // just past a tick: the next one
      {10.0, 10.0449451},   // 10.01 s is 182.18 ticks; the 183rd
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(pacer.next_tick_s(c.now_s), c.tick_s, 1e-6) << "at " << c.now_s;
  }
}

TEST(FramePacer, AWaitingGameLooksAgainAtTheFirstThingItCouldSeeChange) {
  const double now_s = 1.0;
  struct Case {
    const char* name;
    bool clock_read;      // the game read the clock since its last wait
    double shown_at_s;    // when the last screen was shown (< 0: never)
    bool screen_waiting;  // a changed screen not shown yet
    double tone_at_s;     // a tone started then (< 0: none)
    double tone_s;
    double until_s;
  };
  FramePacer probe;
  const double tick_s = probe.next_tick_s(now_s);
  ASSERT_GT(tick_s - now_s, 0.02) << "the cases below need a tick at least 20 ms away";
  const Case cases[] = {
      {"a clock read: the next tick", true, -1, false, -1, 0, tick_s},
      {"no clock read, nothing due: an event alone", false, -1, false, -1, 0, kUntilAnEvent},
      {"a changed screen, a frame after the last", false, now_s - 0.002, true, -1, 0,
       now_s - 0.002 + 0.9 * kFrameSeconds},
      {"a changed screen already due: at once", true, now_s - 0.5, true, -1, 0, now_s},
      {"a shown screen does not wake", true, now_s - 0.002, false, -1, 0, tick_s},
      {"a shown screen, no clock read", false, now_s - 0.002, false, -1, 0, kUntilAnEvent},
      {"a tone that ends before the tick", true, -1, false, now_s - 0.01, 0.02, now_s + 0.01},
      {"a tone, no clock read", false, -1, false, now_s, 0.5, now_s + 0.5},
      {"a tone that ends after the tick", true, -1, false, now_s, 0.5, tick_s},
      {"a tone that has ended", false, -1, false, now_s - 0.1, 0.05, kUntilAnEvent},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    if (c.clock_read) pacer.clock_read();
    if (c.shown_at_s >= 0) pacer.shown(c.shown_at_s);
    if (c.tone_at_s >= 0) pacer.tone_started(c.tone_at_s, c.tone_s);
    const double until_s = pacer.idle_until_s(now_s, c.screen_waiting);
    if (std::isinf(c.until_s)) {
      EXPECT_EQ(until_s, c.until_s) << c.name;
    } else {
      EXPECT_NEAR(until_s, c.until_s, 1e-9) << c.name;
    }
    // The reading counts for one wait: the next waits for an event again.
    if (!c.screen_waiting && c.tone_at_s < 0) {
      EXPECT_TRUE(std::isinf(pacer.idle_until_s(now_s, false))) << c.name << ", the wait after";
    }
  }
}

TEST(FramePacer, AChangedScreenIsShownAtMostOnceAFrame) {
  FramePacer pacer;
  EXPECT_TRUE(pacer.show_due(0.0)) << "the first screen at once";
  pacer.shown(0.0);
  EXPECT_FALSE(pacer.show_due(0.5 * kFrameSeconds));
  EXPECT_TRUE(pacer.show_due(kFrameSeconds)) << "the next frame's screen is not missed";
}

}  // namespace
}  // namespace tavek
