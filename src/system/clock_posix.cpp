/*
 * Breaks a time into local calendar fields with the reentrant localtime_r.
 */
#ifndef _WIN32
#include "system/clock.hpp"

namespace tavek::os {

std::tm local_time(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  return local;
}

}  // namespace tavek::os
#endif
