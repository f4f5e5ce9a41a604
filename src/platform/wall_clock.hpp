#pragma once

namespace tavek {

// The local time of day from the system's wall clock, in seconds since
// midnight. The window's clock starts from it, and so does a headless run
// that is given no clock.
double local_time_of_day_s();

}  // namespace tavek
