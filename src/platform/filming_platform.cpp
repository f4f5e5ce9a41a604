#include "platform/filming_platform.hpp"

#include <cmath>
#include <utility>

namespace tavek {
namespace {

// A reading a hair before a frame's start, by rounding or by the
// microseconds of the clock, counts as in that frame.
constexpr double kFrameAllowance = 1e-3;

}  // namespace

FilmingPlatform::FilmingPlatform(Platform& inner, const FramePattern& pattern,
                                 std::shared_ptr<const HeldFolder> folder, double from_s)
    : PlatformWrapper(inner),
      m_output(make_film_output(pattern, std::move(folder))),
      m_from_s(from_s) {}

void FilmingPlatform::present(const Frame& frame) {
  inner().present(frame);
  m_pixels = &frame.pixels;
  m_palette = &frame.palette;
  m_version = frame.version;
}

void FilmingPlatform::finish(const Frame& last) {
  m_pixels = &last.pixels;
  m_palette = &last.palette;
  m_version = last.version;
  const double end_s = inner().monotonic_s();
  film(end_s, true);
  if (!m_problem.empty()) return;
  if (!start_film(end_s)) return;
  if (m_frames == 0) {
    m_problem = "the run ended before the film's start";
    return;
  }
  m_output->finish(end_s, m_problem);
}

void FilmingPlatform::idle() {
  film(inner().monotonic_s());
  inner().idle();
}

// A step of an animation is drawn and then waits for the display: the step
// is filmed where the wait ends, with the time of the display frame that
// begins there, so the steps lie 1/70 s apart from the first on. A wait that
// ends within a frame of the next frame due is that frame, however late the
// window woke for it; one that ends later starts the display's schedule
// again, as the window's own pacing does.
void FilmingPlatform::wait_frame() {
  inner().wait_frame();
  const double now_s = inner().monotonic_s();
  const double next_frame_s = m_frame_start_s + 1.0 / kFramesPerSecond;
  const bool on_schedule = m_waited && now_s >= next_frame_s - kFrameAllowance &&
                           now_s < next_frame_s + 1.0 / kFramesPerSecond;
  m_frame_start_s = on_schedule ? next_frame_s : now_s;
  m_waited = true;
  film(m_frame_start_s);
}

// At most one frame is filmed in each display frame of 1/70 s. The frames
// are those of the display's own schedule, as the last wait for it ended and
// counted on from there, so that the steps of an animation, each ended by
// such a wait, are filmed one to a frame even where the window's waits
// jitter. A screen new in the frame already filmed waits for a later look;
// the screen a run ends on has none, and is shown from the next frame.
void FilmingPlatform::film(double at_s, bool last) {
  if (!m_pixels || !m_problem.empty()) return;
  if (m_taken > 0 && m_version == m_filmed_version) return;
  const double frames_on =
      std::floor((at_s - m_frame_start_s) * kFramesPerSecond + kFrameAllowance);
  const double frame_start_s = m_frame_start_s + frames_on / kFramesPerSecond;
  if (m_taken > 0 && frame_start_s <= m_filmed_s) {
    const double next_frame_s = frame_start_s + 1.0 / kFramesPerSecond;
    if (!last || next_frame_s <= m_filmed_s) return;
    at_s = next_frame_s;
  }
  // Drawing the same pixels again makes a new version of an unchanged screen.
  if (m_taken > 0 && *m_pixels == m_filmed) {
    m_filmed_version = m_version;
    return;
  }
  if (!write_frame(Frame{*m_pixels, *m_palette, m_version}, at_s)) return;
  ++m_taken;
  m_filmed = *m_pixels;
  m_filmed_palette = *m_palette;
  m_filmed_version = m_version;
  m_filmed_s = at_s;
}

// A film that starts later than the run begins with the screen shown at its
// start, unless a new one comes at that very moment.
bool FilmingPlatform::start_film(double at_s) {
  if (m_frames > 0 || m_taken == 0 || at_s <= m_from_s) return true;
  if (!m_output->add(Frame{m_filmed, m_filmed_palette, m_filmed_version}, m_from_s, m_problem)) {
    return false;
  }
  ++m_frames;
  return true;
}

bool FilmingPlatform::write_frame(const Frame& frame, double at_s) {
  if (at_s < m_from_s) return true;
  if (!start_film(at_s)) return false;
  if (!m_output->add(frame, at_s, m_problem)) return false;
  ++m_frames;
  return true;
}

}  // namespace tavek
