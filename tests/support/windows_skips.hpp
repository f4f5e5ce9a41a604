#pragma once
#include <gtest/gtest.h>

// What the Windows program's tests cannot do there, each skip with its
// reason. Elsewhere the macros do nothing.
#ifdef _WIN32
// Windows lets only a privileged or developer-mode user make links, and
// MinGW's std::filesystem makes none.
#define TAVEK_SKIP_ON_WINDOWS_LINKS() \
  GTEST_SKIP() << "links need a privilege on Windows, and MinGW's library makes none"
// The places of the XDG folders and paths such as /home/ann are the Linux
// program's; Windows paths begin with a drive.
#define TAVEK_SKIP_ON_WINDOWS_XDG() \
  GTEST_SKIP() << "XDG folders and /home-style paths are the Linux program's"
// The test runs the game through a shell command line.
#define TAVEK_SKIP_ON_WINDOWS_SHELL() \
  GTEST_SKIP() << "the test runs the game through a POSIX shell's command line"
// Windows deletes no file that a program holds open.
#define TAVEK_SKIP_ON_WINDOWS_OPEN_DELETE() \
  GTEST_SKIP() << "Windows deletes no file that a program holds open"
#else
#define TAVEK_SKIP_ON_WINDOWS_LINKS() (void)0
#define TAVEK_SKIP_ON_WINDOWS_XDG() (void)0
#define TAVEK_SKIP_ON_WINDOWS_SHELL() (void)0
#define TAVEK_SKIP_ON_WINDOWS_OPEN_DELETE() (void)0
#endif
