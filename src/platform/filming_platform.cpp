#include "platform/filming_platform.hpp"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "platform/screen_file.hpp"

namespace tavek {
namespace {

// A reading a hair before a frame's start, by rounding or by the
// microseconds of the clock, counts as in that frame.
constexpr double kFrameAllowance = 1e-3;

}  // namespace

FilmingPlatform::FilmingPlatform(Platform& inner, FramePattern pattern)
    : PlatformWrapper(inner), m_pattern(std::move(pattern)) {}

FilmingPlatform::~FilmingPlatform() {
  if (m_list >= 0) ::close(m_list);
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
  film();
}

void FilmingPlatform::idle() {
  film();
  inner().idle();
}

void FilmingPlatform::wait_frame() {
  film();
  inner().wait_frame();
  // The display's frames start where its waits end, on its own schedule.
  m_frame_start_s = inner().monotonic_s();
}

// At most one frame is filmed in each display frame of 1/70 s. The frames
// are those of the display's own schedule, as the last wait for it ended and
// counted on from there, so that the steps of an animation, each ended by
// such a wait, are filmed one to a frame even where the window's waits
// jitter.
void FilmingPlatform::film() {
  if (!m_pixels || !m_problem.empty()) return;
  if (m_frames > 0 && m_version == m_filmed_version) return;
  const double now_s = inner().monotonic_s();
  const double frames_on =
      std::floor((now_s - m_frame_start_s) * kFramesPerSecond + kFrameAllowance);
  const double frame_start_s = m_frame_start_s + frames_on / kFramesPerSecond;
  if (m_frames > 0 && frame_start_s <= m_filmed_s) return;
  // Drawing the same pixels again makes a new version of an unchanged screen.
  if (m_frames > 0 && *m_pixels == m_filmed) {
    m_filmed_version = m_version;
    return;
  }
  if (!write_frame(Frame{*m_pixels, *m_palette, m_version}, now_s)) return;
  m_filmed = *m_pixels;
  m_filmed_version = m_version;
  m_filmed_s = now_s;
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
