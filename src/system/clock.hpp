#pragma once
#include <ctime>

// The calendar as the system keeps it, with a POSIX half (clock_posix.cpp)
// and a Windows half (clock_win32.cpp).
namespace tavek::os {

// The local time of `t`, in the player's time zone.
std::tm local_time(std::time_t t);

}  // namespace tavek::os
