#pragma once
#include "platform/pc.hpp"

namespace tavek {

// Measures time on clock_seconds. A reading below the previous one means the
// day has turned, so a wait or a round across midnight goes on counting.
class ClockWatch {
 public:
  explicit ClockWatch(float start) : m_start(start), m_last(start) {}

  // Seconds since the start, read at `now` (a clock_seconds reading).
  double elapsed(float now) {
    if (now < m_last) m_days += kSecondsPerDay;
    m_last = now;
    return now + m_days - m_start;
  }

 private:
  double m_start;
  float m_last;
  double m_days = 0.0;
};

}  // namespace tavek
