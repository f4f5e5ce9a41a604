#pragma once
#include <cstdint>
#include <deque>

#include "screen/screen.hpp"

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

// Everything that stands in for the PC: the display, the keyboard, the
// speaker and the clocks. The game is a set of blocking procedures; every wait
// in it comes here through idle() or wait_frame(), and nothing else sleeps.
class Platform {
 public:
  virtual ~Platform() = default;

  // Offers the current screen. A back-end shows it when a frame is due; it
  // may keep the call cheap by looking at frame.version only.
  virtual void present(const Frame& frame) = 0;

  // Called every time the game looks at the keyboard. Appends the keys that
  // have arrived since the last call to `buffer`, in order. `buffer` still
  // holds the keys the game has not read yet.
  virtual void take_keys(KeyBuffer& buffer) = 0;

  // Forgets the keys that have arrived and were not taken yet: keys typed
  // ahead of a pause that only a key pressed while it stands may end. A key
  // script's keys are typed when the game looks for one, so they are never
  // ahead and stay.
  virtual void forget_typed_keys() = 0;

  // Seconds since midnight, with whatever resolution the back-end has.
  virtual double time_of_day_s() = 0;

  // Seconds since the platform started; never goes back.
  virtual double monotonic_s() = 0;

  // Starts a speaker tone now. The caller never overlaps tones.
  virtual void start_tone(double frequency_hz, double duration_s) = 0;

  // One pass of a busy loop that found nothing to do: a chance to show the
  // screen, then wait for a key, but no longer than until the next thing the
  // game could see change (a clock tick, a frame due, the end of a tone). A
  // key ends the wait at once. The window and the page ask for events once a
  // pass, in that wait; headless moves its clock on instead.
  virtual void idle() = 0;

  // Waits for the next display frame: 70 a second on an absolute schedule.
  virtual void wait_frame() = 0;

  // Told whenever what the game waits for at the keyboard changes. Only a
  // back-end with keys of its own needs it; the others ignore it.
  virtual void await(Awaited /*input*/) {}
};

}  // namespace tavek
