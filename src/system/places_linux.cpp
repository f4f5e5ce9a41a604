#ifndef _WIN32
// Linux's own answer to where the program is, beside the portable POSIX
// half (places_portable.cpp).
#include <system_error>

#include "system/places.hpp"

namespace tavek::os {

std::filesystem::path program_path() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program.clear();
  return program;
}

}  // namespace tavek::os
#endif
