#include "platform/film_output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "formats/picture_file.hpp"
#include "formats/png_animated.hpp"
#include "formats/png_frames.hpp"
#include "formats/regular_file.hpp"
#include "formats/whole_file.hpp"
#include "platform/platform.hpp"

namespace tavek {
namespace {

// How long the last frame of an animated PNG shows at least: an animation
// that plays over and over rests on its last picture before it starts again.
constexpr double kLastFrameShownS = 2.0;

// A screen file a frame, and frames.txt beside them.
class FrameFiles : public FilmOutput {
 public:
  explicit FrameFiles(FramePattern pattern) : m_pattern(std::move(pattern)) {}
  ~FrameFiles() override {
    if (m_list >= 0) ::close(m_list);
  }
  FrameFiles(const FrameFiles&) = delete;
  FrameFiles& operator=(const FrameFiles&) = delete;

  // Each frame is written whole beside its place and renamed there, so that
  // no one reading the film while it is made, and no run that stops
  // halfway, sees a torn frame; nothing planted at the frame's name is
  // written through.
  bool add(const Frame& frame, double at_s, std::string& problem) override {
    const std::string name = m_pattern.file_name(++m_frames);
    const std::filesystem::path path = m_pattern.folder() / name;
    if (is_png_name(name)) {
      const auto bytes = m_png.encode(kScreenWidth, kScreenHeight, frame.pixels, frame.palette);
      if (!bytes) {
        problem = "out of memory writing " + path.string();
        return false;
      }
      if (!write_whole_file(path, *bytes, problem)) return false;
    } else if (!write_whole_file(path, encode_picture_file(frame.pixels), problem)) {
      return false;
    }
    return list_frame(name, at_s, problem);
  }

  bool finish(double, std::string&) override { return true; }

 private:
  static bool is_png_name(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png";
  }

  // frames.txt is a new file put in place of whatever stood at its name (a
  // link there is replaced, never written through), and grows a line a
  // frame, so that whoever reads the film while it is made sees every frame
  // so far.
  bool list_frame(const std::string& name, double at_s, std::string& problem) {
    const std::filesystem::path list = m_pattern.folder() / kFrameListName;
    if (m_list < 0) {
      m_list = create_replacing_file(list, problem);
      if (m_list < 0) return false;
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, " %.6f\n", at_s);
    const std::string text = name + std::string(line, static_cast<std::size_t>(length));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!write_all_bytes(m_list, std::span<const std::uint8_t>(bytes, text.size()))) {
      problem = "cannot write " + list.string() + ": " + describe_error(errno);
      return false;
    }
    return true;
  }

  FramePattern m_pattern;
  PalettePngFrames m_png;
  int m_frames = 0;
  int m_list = -1;  // frames.txt, open while the film is made
};

// The whole film in one animated PNG, written whole when the run ends.
class AnimatedPngFilm : public FilmOutput {
 public:
  explicit AnimatedPngFilm(const FramePattern& pattern)
      : m_path(pattern.folder() / pattern.file_name(1)),
        m_film(kScreenWidth, kScreenHeight, kFramesPerSecond) {}

  bool add(const Frame& frame, double at_s, std::string& problem) override {
    if (m_film.add_frame(frame.pixels, frame.palette, at_s, problem)) {
      m_last_s = at_s;
      return true;
    }
    problem = "cannot film " + m_path.string() + ": " + problem;
    return false;
  }

  bool finish(double end_s, std::string& problem) override {
    const auto bytes = m_film.file(std::max(end_s, m_last_s + kLastFrameShownS));
    if (!bytes) {
      problem = "cannot write " + m_path.string() + ": no frame was filmed";
      return false;
    }
    return write_whole_file(m_path, *bytes, problem);
  }

 private:
  std::filesystem::path m_path;
  AnimatedPng m_film;
  double m_last_s = 0;
};

}  // namespace

std::unique_ptr<FilmOutput> make_film_output(const FramePattern& pattern) {
  if (pattern.one_file()) return std::make_unique<AnimatedPngFilm>(pattern);
  return std::make_unique<FrameFiles>(pattern);
}

}  // namespace tavek
