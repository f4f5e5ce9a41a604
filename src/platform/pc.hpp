#pragma once
#include <cstdint>
#include <deque>

// What the game knows of the PC behind every platform, apart from the
// platform's interface (platform.hpp): its clock's ticks, the retrace's pace,
// the keyboard buffer and its scan codes, and the program's normal end. The
// device services see these without seeing the interface.
namespace tavek {

// The PC's clock ticks 18.2 times a second; tones are timed in its ticks.
inline constexpr double kTicksPerSecond = 18.2;
// The display's vertical retrace comes 70 times a second: wait_frame()'s pace.
inline constexpr int kFramesPerSecond = 70;
inline constexpr double kSecondsPerDay = 86400.0;

// The keyboard buffer as the game reads it: characters, and extended keys as
// a 0 followed by the scan code.
using KeyBuffer = std::deque<std::uint8_t>;

// Scan codes of the extended keys that reach the game.
namespace scan {
inline constexpr std::uint8_t kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr std::uint8_t kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

// What the game waits for at the keyboard: keys of any kind (menus,
// prompts), a letter of a round, or typed entry of words (a phrase,
// initials) or of a count. A back-end with keys of its own on the screen
// offers the ones that count.
enum class Awaited { kAnyKey, kLetter, kWords, kCount };

// A normal end of the program, thrown by the game (EXIT, Esc in a menu list)
// and by a platform (a headless key script used up, the window closed). It
// unwinds to main(), so no routine calls exit() and whole games can run
// inside a test.
struct ProgramEnd {
  int status = 0;
};

}  // namespace tavek
