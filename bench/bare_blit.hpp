#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

// Runs the anchor of the window's animations first, in the same run: a bare
// SDL window of the game's first size that writes and shows 70 whole frames
// a second (bench/bare_window), and prints what it cost.
inline void run_bare_blit_anchor(double seconds) {
  std::printf("Anchor, a bare SDL window showing 70 whole frames a second:\n");
  std::fflush(stdout);
  const std::string command = std::string(TAVEK_BARE_WINDOW) + " blit " + std::to_string(seconds);
  if (std::system(command.c_str()) != 0) std::printf("(the anchor did not run)\n");
  std::printf("\n");
  std::fflush(stdout);
}
