#pragma once
#include <optional>

// Error numbers that only some systems have, with a POSIX half
// (error_numbers_posix.cpp) and a Windows half (error_numbers_win32.cpp).
namespace tavek::os {

// The error number of a used-up disk quota, where the system has one.
std::optional<int> quota_error();

}  // namespace tavek::os
