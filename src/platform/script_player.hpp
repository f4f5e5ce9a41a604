#pragma once
#include <cstdint>
#include <filesystem>
#include <set>

#include "platform/key_script.hpp"
#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {

// Plays a key script into the keyboard buffer. A directive runs once every
// key put so far has been read and its time has come; `wait S` makes the next
// one due S seconds later. Headless runs drive it on their virtual clock, the
// window on the real one.
class ScriptPlayer {
 public:
  ScriptPlayer() = default;
  ScriptPlayer(KeyScript script, std::filesystem::path shot_dir);

  // Runs every directive that is due at `now_us` (microseconds of the
  // platform's monotonic clock). `shown` is the screen that shot directives
  // write, or null before the game has shown anything. A shot that cannot be
  // written ends the program with status 1 (ProgramEnd).
  void run_due_steps(KeyBuffer& buffer, std::int64_t now_us, const Frame* shown);

  bool used_up() const { return m_next_step >= m_script.steps.size(); }

  // When the next directive becomes due, if it waits for the clock at all.
  std::int64_t due_us() const { return m_due_us; }

 private:
  void write_shot(const ScriptStep& step, const Frame* shown);

  KeyScript m_script;
  std::filesystem::path m_shot_dir = ".";
  std::size_t m_next_step = 0;
  std::int64_t m_due_us = 0;
  std::set<std::filesystem::path> m_shot;  // the screens written so far
};

}  // namespace tavek
