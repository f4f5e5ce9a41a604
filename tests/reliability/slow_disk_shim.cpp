// Loaded into the game program with LD_PRELOAD, it stands in for fsync: a
// disk whose every flush takes TAVEK_SLOW_DISK_FSYNC_MS milliseconds, and,
// with TAVEK_SLOW_DISK_FOLDER_FLUSH_FAILS set, one whose flush of a folder
// fails with an input/output error. Everything else goes to the real fsync.

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  if (const char* delay_ms = std::getenv("TAVEK_SLOW_DISK_FSYNC_MS")) {
    ::usleep(static_cast<useconds_t>(std::atoi(delay_ms)) * 1000);
  }
  struct stat info {};
  if (std::getenv("TAVEK_SLOW_DISK_FOLDER_FLUSH_FAILS") && ::fstat(fd, &info) == 0 &&
      S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}
