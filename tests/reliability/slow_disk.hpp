#pragma once
#include <cstdlib>
#include <string>

#include "reliability/child_process.hpp"

namespace tavek::testing {

// What the game program runs under for a slow or failing disk: the shim in
// slow_disk_shim.cpp, preloaded, flushing files in `fsync_ms` and failing
// every flush of a folder if asked.
inline ProcessLimits slow_disk(int fsync_ms, bool folder_flush_fails = false) {
  ProcessLimits limits;
  limits.environment.push_back(std::string("LD_PRELOAD=") + TAVEK_SLOW_DISK_SHIM);
  limits.environment.push_back("TAVEK_SLOW_DISK_FSYNC_MS=" + std::to_string(fsync_ms));
  if (folder_flush_fails) limits.environment.push_back("TAVEK_SLOW_DISK_FOLDER_FLUSH_FAILS=1");
  // A sanitized build wants its runtime first among the preloaded libraries.
  const char* asan = std::getenv("ASAN_OPTIONS");
  limits.environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                               (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
  return limits;
}

}  // namespace tavek::testing
