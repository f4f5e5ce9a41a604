/*
 * Adds the sub-second part of one system clock reading to its local hours, minutes and seconds.
 */
#include "platform/wall_clock.hpp"

#include <chrono>
#include <ctime>

#include "system/clock.hpp"

namespace tavek {

double local_time_of_day_s() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const std::tm local = os::local_time(t);
  const double fraction =
      std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  // 01:02:03 with a fraction of 0.5 gives 3723.5.
  return (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec + fraction;
}

}  // namespace tavek
