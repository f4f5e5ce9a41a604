#pragma once
#include <filesystem>

#include "platform/key_script.hpp"

namespace tavek {

// How a headless platform (headless_platform.hpp) runs the game.
struct HeadlessOptions {
  double clock_s = 12 * 3600.0;  // time of day at the start
  KeyScript script;
  // Where shot files go when their names are relative.
  std::filesystem::path shot_dir = ".";
  // The run ends normally when the script is used up and the game looks
  // for a key. Tests that drive the keyboard themselves turn this off.
  bool end_when_script_used_up = true;
  // Whether tones() keeps every tone played: a long run beeps millions of
  // times, so only a run that writes a sound log (or a test that reads the
  // tones) asks for them.
  bool keep_tones = false;
};

}  // namespace tavek
