#ifndef _WIN32
// Linux's own calls on files, beside the portable POSIX half
// (files_portable.cpp), which a build for any other POSIX system uses.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "system/files.hpp"
#include "system/posix_portable.hpp"

namespace tavek::os {

std::optional<FileIdentity> program_identity() { return identity_of("/proc/self/exe"); }

bool rename_without_replacing_in(int folder, const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  const int at = folder == kWorkingFolder ? AT_FDCWD : folder;
  if (::renameat2(at, from.c_str(), at, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the exclusive rename.
  return portable::rename_by_link_in(folder, from, to);
}

}  // namespace tavek::os
#endif
