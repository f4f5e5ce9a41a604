#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/png_frames.hpp"
#include "screen/screen.hpp"

namespace tavek {

// A film as one animated PNG (APNG): palette frames, each shown from its time
// until the next one's, each storing only the rectangle in which it differs
// from the picture before it. The film's colours are the first frame's
// palette; every frame is put into them. The same frames at the same times
// give the same bytes.
class AnimatedPng {
 public:
  // `frames_per_second`: the display's rate, whose frames' times the film's
  // delays say exactly.
  AnimatedPng(int width, int height, int frames_per_second);

  // Adds the picture shown from `at_s` seconds on, later than the frame
  // before it. A picture like the one shown goes on showing it. False, with
  // the reason, if memory ran out or the picture holds a colour the film's
  // palette has not.
  bool add_frame(std::span<const std::uint8_t> indices, const Palette& palette, double at_s,
                 std::string& problem);

  int frames() const { return static_cast<int>(m_frames.size()); }

  // The file, its last frame shown until `end_s`: every frame, played over
  // and over. Nothing before the first frame.
  std::optional<std::vector<std::uint8_t>> file(double end_s) const;

 private:
  struct Stored {
    PixelRect rect;
    double at_s;
    std::vector<std::uint8_t> data;  // the rectangle's rows, as a zlib stream
  };
  // The frame's indices in the film's palette, or false.
  bool in_film_colours(std::span<const std::uint8_t> indices, const Palette& palette,
                       std::vector<std::uint8_t>& out);

  int m_width;
  int m_height;
  int m_frames_per_second;
  Deflater m_deflater;
  std::vector<std::uint8_t> m_shown;  // the picture as the frames so far leave it
  std::vector<std::uint8_t> m_rows;   // scratch: a rectangle's rows
  std::vector<std::uint8_t> m_mapped;
  Palette m_palette{};
  std::vector<Stored> m_frames;
};

// APNG's delay of a frame: a fraction of a second in 16 bits above and
// below. A whole number of the display's frames is said exactly; any other
// delay in thousandths (or coarser, for a long one).
struct FrameDelay {
  std::uint16_t numerator;
  std::uint16_t denominator;
};
FrameDelay frame_delay(double seconds, int frames_per_second);

}  // namespace tavek
