/*
 * Always gives EDQUOT, which POSIX defines, so the optional is never empty.
 */
#ifndef _WIN32
#include <cerrno>

#include "system/error_numbers.hpp"

namespace tavek::os {

std::optional<int> quota_error() { return EDQUOT; }

}  // namespace tavek::os
#endif
