/*
 * Always gives an empty optional, so a caller must test it.
 */
#ifdef _WIN32
#include "system/error_numbers.hpp"

namespace tavek::os {

std::optional<int> quota_error() { return std::nullopt; }

}  // namespace tavek::os
#endif
