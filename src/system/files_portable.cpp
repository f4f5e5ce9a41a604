#ifndef _WIN32
// The calls of files_linux.cpp as any POSIX system makes them.
#include "system/files.hpp"
#include "system/places.hpp"
#include "system/posix_portable.hpp"

namespace tavek::os {

std::optional<FileIdentity> program_identity() {
  const std::filesystem::path program = program_path();
  if (program.empty()) return std::nullopt;
  return identity_of(program);
}

bool rename_without_replacing_in(int folder, const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
  return portable::rename_by_link_in(folder, from, to);
}

}  // namespace tavek::os
#endif
