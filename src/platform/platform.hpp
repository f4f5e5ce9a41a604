#pragma once
#include <cstdint>

#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek {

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
