#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/film_output.hpp"
#include "platform/frame_pattern.hpp"
#include "platform/platform_wrapper.hpp"

namespace tavek {

// Wraps a platform and films the run: every screen the game shows, as a
// back-end would present it, becomes a frame of the film that the pattern
// names: a numbered screen file, with frames.txt beside them listing each
// frame's file name and its time in seconds of the game clock, or a frame of
// one animated PNG, shown until the next frame's time. A frame is taken where
// a wait for the next display frame ends (the frame that shows an
// animation's step) or at a pass of a busy loop, when the screen has changed
// since the last frame taken, and at most one in each display frame of
// 1/70 s, as a display shows at most 70 a second: no two frames are listed
// less than 1/70 s apart. Everything else passes straight through, so a
// filmed run plays exactly as it would unfilmed.
class FilmingPlatform : public PlatformWrapper {
 public:
  // The film starts at `from_s` on the clock, with the screen shown then;
  // the frames before it are left out. Its files go into `folder`, the
  // pattern's folder held open since it was checked (null: by their paths).
  FilmingPlatform(Platform& inner, const FramePattern& pattern,
                  std::shared_ptr<const HeldFolder> folder, double from_s = 0);

  void present(const Frame& frame) override;
  void idle() override;
  void wait_frame() override;

  // Takes the screen the run ended on if it is new, as one more pass of a
  // busy loop would (a run can end while the game looks at the keyboard,
  // before its next wait), and ends the film.
  void finish(const Frame& last);

  int frames_written() const { return m_frames; }
  // Why the film stopped short, or "" while every frame has been written. A
  // film stops at its first frame that cannot be written.
  const std::string& problem() const { return m_problem; }

 private:
  // Films the screen as shown at `at_s`, if it is new. `last`: the screen
  // the run ended on, which no later look will take.
  void film(double at_s, bool last = false);
  bool write_frame(const Frame& frame, double at_s);
  // Puts the screen shown when the film starts first, once the clock has
  // passed the start and nothing is written yet.
  bool start_film(double at_s);

  std::unique_ptr<FilmOutput> m_output;
  double m_from_s;
  const Pixels* m_pixels = nullptr;
  const Palette* m_palette = nullptr;
  std::uint64_t m_version = 0;
  std::uint64_t m_filmed_version = 0;
  Pixels m_filmed{};
  Palette m_filmed_palette{};
  double m_frame_start_s = 0;  // the display frame the last wait for it ended in
  bool m_waited = false;       // whether the display has been waited for yet
  double m_filmed_s = 0;       // when the last frame was filmed
  int m_taken = 0;             // frames taken, before the film's start included
  int m_frames = 0;            // and written
  std::string m_problem;
};

}  // namespace tavek
