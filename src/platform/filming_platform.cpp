#include "platform/filming_platform.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "platform/screen_file.hpp"
#include "system/files.hpp"

namespace tavek {
namespace {

// A reading a hair before a frame's start, by rounding or by the
// microseconds of the clock, counts as in that frame.
constexpr double kFrameAllowance = 1e-3;

}  // namespace

FilmingPlatform::FilmingPlatform(Platform& inner, FramePattern pattern)
    : PlatformWrapper(inner), m_pattern(std::move(pattern)) {}

FilmingPlatform::~FilmingPlatform() {
  if (m_list >= 0) os::close_file(m_list);
}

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
  film(inner().monotonic_s(), true);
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
  if (m_frames > 0 && m_version == m_filmed_version) return;
  const double frames_on =
      std::floor((at_s - m_frame_start_s) * kFramesPerSecond + kFrameAllowance);
  const double frame_start_s = m_frame_start_s + frames_on / kFramesPerSecond;
  if (m_frames > 0 && frame_start_s <= m_filmed_s) {
    const double next_frame_s = frame_start_s + 1.0 / kFramesPerSecond;
    if (!last || next_frame_s <= m_filmed_s) return;
    at_s = next_frame_s;
  }
  // Drawing the same pixels again makes a new version of an unchanged screen.
  if (m_frames > 0 && *m_pixels == m_filmed) {
    m_filmed_version = m_version;
    return;
  }
  if (!write_frame(Frame{*m_pixels, *m_palette, m_version}, at_s)) return;
  m_filmed = *m_pixels;
  m_filmed_version = m_version;
  m_filmed_s = at_s;
}

// frames.txt is a new file put in place of whatever stood at its name (a
// link there is replaced, never written through), and grows a line a frame,
// so that whoever reads the film while it is made sees every frame so far.
bool FilmingPlatform::list_frame(const std::string& name, double at_s) {
  const std::filesystem::path list = m_pattern.folder() / kFrameListName;
  if (m_list < 0) {
    m_list = create_replacing_file(list, m_problem);
    if (m_list < 0) return false;
  }
  char line[64];
  const int length = std::snprintf(line, sizeof line, " %.6f\n", at_s);
  const std::string text = name + std::string(line, static_cast<std::size_t>(length));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (!write_all_bytes(m_list, std::span<const std::uint8_t>(bytes, text.size()))) {
    m_problem = "cannot write " + list.string() + ": " + describe_error(errno);
    return false;
  }
  return true;
}

// Each frame is written whole beside its place and renamed there, so that no
// one reading the film while it is made, and no run that stops halfway, sees
// a torn frame; nothing planted at the frame's name is written through.
bool FilmingPlatform::write_frame(const Frame& frame, double at_s) {
  const std::string name = m_pattern.file_name(m_frames + 1);
  std::string error;
  if (!write_screen_file(m_pattern.folder() / name, frame, error)) {
    m_problem = error;
    return false;
  }
  if (!list_frame(name, at_s)) return false;
  ++m_frames;
  return true;
}

}  // namespace tavek
