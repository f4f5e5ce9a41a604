#include "platform/filming_platform.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/screen_file.hpp"

namespace tavek {
namespace {

constexpr double kFramesPerSecond = 70;
// A reading that falls exactly on a frame's start must not land in the frame
// before through rounding.
constexpr double kSlotAllowance = 1e-9;
constexpr const char* kFrameListName = "frames.txt";

// Which 1/70 s of the game clock `at_s` falls in.
std::int64_t frame_slot(double at_s) {
  return static_cast<std::int64_t>(std::floor(at_s * kFramesPerSecond + kSlotAllowance));
}

// A name beside `path` that keeps its ending, which says what kind of file
// it is, and that no frame of the film and no game file has: it starts with
// a dot.
std::filesystem::path part_file(const std::filesystem::path& path) {
  return path.parent_path() / ("." + path.stem().string() + ".part" + path.extension().string());
}

}  // namespace

FilmingPlatform::FilmingPlatform(Platform& inner, FramePattern pattern)
    : m_inner(inner), m_pattern(std::move(pattern)) {}

void FilmingPlatform::present(const Frame& frame) {
  m_inner.present(frame);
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
  m_inner.idle();
}

void FilmingPlatform::wait_frame() {
  film();
  m_inner.wait_frame();
}

void FilmingPlatform::film() {
  if (!m_pixels || !m_problem.empty()) return;
  if (m_frames > 0 && m_version == m_filmed_version) return;
  const double now_s = m_inner.monotonic_s();
  const std::int64_t slot = frame_slot(now_s);
  if (slot <= m_filmed_slot) return;
  // Drawing the same pixels again makes a new version of an unchanged screen.
  if (m_frames > 0 && *m_pixels == m_filmed) {
    m_filmed_version = m_version;
    return;
  }
  if (!write_frame(Frame{*m_pixels, *m_palette, m_version}, now_s)) return;
  m_filmed = *m_pixels;
  m_filmed_version = m_version;
  m_filmed_slot = slot;
}

bool FilmingPlatform::write_frame(const Frame& frame, double at_s) {
  const std::string name = m_pattern.file_name(m_frames + 1);
  const std::filesystem::path path = m_pattern.folder() / name;
  if (!m_list.is_open()) {
    const std::filesystem::path list = m_pattern.folder() / kFrameListName;
    m_list.open(list, std::ios::binary | std::ios::trunc);
    if (!m_list) {
      m_problem = "cannot write " + list.string();
      return false;
    }
  }
  // Written whole beside its place and renamed there, so that no one reading
  // the film while it is made, and no run that stops halfway, sees a torn
  // frame.
  const std::filesystem::path part = part_file(path);
  std::string error;
  std::error_code code;
  if (!write_screen_file(part, frame, error)) {
    std::filesystem::remove(part, code);
    m_problem = "cannot write " + path.string();
    return false;
  }
  std::filesystem::rename(part, path, code);
  if (code) {
    m_problem = "cannot write " + path.string() + ": " + code.message();
    std::filesystem::remove(part, code);
    return false;
  }
  char time[32];
  std::snprintf(time, sizeof time, "%.6f", at_s);
  m_list << name << ' ' << time << '\n' << std::flush;
  if (!m_list) {
    m_problem = "cannot write " + (m_pattern.folder() / kFrameListName).string();
    return false;
  }
  ++m_frames;
  return true;
}

}  // namespace tavek
