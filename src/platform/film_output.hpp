#pragma once
#include <memory>
#include <string>

#include "formats/whole_file.hpp"
#include "platform/frame_pattern.hpp"
#include "screen/screen.hpp"

namespace tavek {

// The list of a film's frames, beside them.
inline constexpr const char* kFrameListName = "frames.txt";

// Where the frames of a film go: numbered screen files with frames.txt
// beside them, or one animated PNG.
class FilmOutput {
 public:
  virtual ~FilmOutput() = default;

  // Takes the screen shown from `at_s` seconds on, later than the last.
  // False, with the reason in `problem`, if it cannot.
  virtual bool add(const Frame& frame, double at_s, std::string& problem) = 0;

  // The film ends as the run ended, at `end_s`. False, with the reason.
  virtual bool finish(double end_s, std::string& problem) = 0;
};

// The output that `pattern` names, its files written into `folder`, the
// pattern's folder held open since it was checked, whatever is put at its
// name meanwhile. Null: the files are written by their paths.
std::unique_ptr<FilmOutput> make_film_output(const FramePattern& pattern,
                                             std::shared_ptr<const HeldFolder> folder);

}  // namespace tavek
