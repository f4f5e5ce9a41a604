#include "platform/film_output.hpp"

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
#include "system/files.hpp"
#include "system/text.hpp"
#include "text/ascii.hpp"

namespace tavek {
namespace {

// Where the film's file `name` goes: into the held folder, or by its path.
OutputPlace film_place(const FramePattern& pattern, const std::shared_ptr<const HeldFolder>& folder,
                       const std::string& name) {
  const std::filesystem::path path = pattern.folder() / os::path_from_utf8(name);
  if (!folder) return OutputPlace{nullptr, path, path};
  return OutputPlace{folder, os::path_from_utf8(name), path};
}

// How long the last frame of an animated PNG shows at least: an animation
// that plays over and over rests on its last picture before it starts again.
constexpr double kLastFrameShownS = 2.0;

// A screen file a frame, and frames.txt beside them.
class FrameFiles : public FilmOutput {
 public:
  FrameFiles(FramePattern pattern, std::shared_ptr<const HeldFolder> folder)
      : m_pattern(std::move(pattern)), m_folder(std::move(folder)) {}
  ~FrameFiles() override {
    if (m_list >= 0) os::close_file(m_list);
  }
  FrameFiles(const FrameFiles&) = delete;
  FrameFiles& operator=(const FrameFiles&) = delete;

  // Each frame is written whole beside its place and renamed there, so that
  // no one reading the film while it is made, and no run that stops
  // halfway, sees a torn frame; nothing planted at the frame's name is
  // written through.
  bool add(const Frame& frame, double at_s, std::string& problem) override {
    const std::string name = m_pattern.file_name(++m_frames);
    const OutputPlace place = film_place(m_pattern, m_folder, name);
    if (is_png_name(name)) {
      const auto bytes = m_png.encode(kScreenWidth, kScreenHeight, frame.pixels, frame.palette);
      if (!bytes) {
        problem = "out of memory writing " + os::utf8_of(place.shown);
        return false;
      }
      if (!write_whole_file(place, *bytes, problem)) return false;
    } else if (!write_whole_file(place, encode_picture_file(frame.pixels), problem)) {
      return false;
    }
    return list_frame(name, at_s, problem);
  }

  bool finish(double, std::string&) override { return true; }

 private:
  static bool is_png_name(const std::string& name) {
    return lower_case(std::filesystem::path(name).extension().string()) == ".png";
  }

  // frames.txt is a new file put in place of whatever stood at its name (a
  // link there is replaced, never written through), and grows a line a
  // frame, so that whoever reads the film while it is made sees every frame
  // so far.
  bool list_frame(const std::string& name, double at_s, std::string& problem) {
    const OutputPlace list = film_place(m_pattern, m_folder, kFrameListName);
    if (m_list < 0) {
      m_list = create_replacing_file(list, problem);
      if (m_list < 0) return false;
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, " %.6f\n", at_s);
    const std::string text = name + std::string(line, static_cast<std::size_t>(length));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!write_all_bytes(m_list, std::span<const std::uint8_t>(bytes, text.size()))) {
      problem = "cannot write " + os::utf8_of(list.shown) + ": " + describe_error(errno);
      return false;
    }
    return true;
  }

  FramePattern m_pattern;
  std::shared_ptr<const HeldFolder> m_folder;
  PalettePngFrames m_png;
  int m_frames = 0;
  int m_list = -1;  // frames.txt, open while the film is made
};

// The whole film in one animated PNG, written whole when the run ends.
class AnimatedPngFilm : public FilmOutput {
 public:
  AnimatedPngFilm(const FramePattern& pattern, const std::shared_ptr<const HeldFolder>& folder)
      : m_place(film_place(pattern, folder, pattern.file_name(1))),
        m_film(kScreenWidth, kScreenHeight, kFramesPerSecond) {}

  bool add(const Frame& frame, double at_s, std::string& problem) override {
    if (m_film.add_frame(frame.pixels, frame.palette, at_s, problem)) {
      m_last_s = at_s;
      return true;
    }
    problem = "cannot film " + os::utf8_of(m_place.shown) + ": " + problem;
    return false;
  }

  bool finish(double end_s, std::string& problem) override {
    const auto bytes = m_film.file(std::max(end_s, m_last_s + kLastFrameShownS));
    if (!bytes) {
      problem = "cannot write " + os::utf8_of(m_place.shown) + ": no frame was filmed";
      return false;
    }
    return write_whole_file(m_place, *bytes, problem);
  }

 private:
  OutputPlace m_place;
  AnimatedPng m_film;
  double m_last_s = 0;
};

}  // namespace

std::unique_ptr<FilmOutput> make_film_output(const FramePattern& pattern,
                                             std::shared_ptr<const HeldFolder> folder) {
  if (pattern.one_file()) return std::make_unique<AnimatedPngFilm>(pattern, folder);
  return std::make_unique<FrameFiles>(pattern, std::move(folder));
}

}  // namespace tavek
