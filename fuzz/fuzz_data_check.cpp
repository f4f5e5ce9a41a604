#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "check/data_check.hpp"
#include "formats/picture_file.hpp"
#include "fuzz_game.hpp"
#include "game/phrase_lines.hpp"
#include "game/picture_files.hpp"
#include "services/errors.hpp"
#include "shell/phrase_file.hpp"
#include "training/score_file.hpp"

// `--check-data` on a game folder a player edited: it reads the folder as
// the game does, so a folder it calls good starts, every picture loads and
// the campaign can be played. The input is the score file, a zero byte and
// the phrase file; the pictures are whole and stay as they are.
namespace {

void write_pictures() {
  static bool written = false;
  if (written) return;
  const tavek::Pixels black{};
  const std::vector<std::uint8_t> picture = tavek::encode_picture_file(black);
  for (const char* name : tavek::kGamePictures) {
    tavek::fuzzing::write_data_file(name, picture.data(), picture.size());
  }
  written = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  write_pictures();
  const auto* split = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t scores = split == nullptr ? size : static_cast<std::size_t>(split - data);
  const std::size_t text_start = split == nullptr ? size : scores + 1;
  tavek::fuzzing::write_data_file(tavek::kScoreFileName, data, scores);
  tavek::fuzzing::write_data_file(tavek::kPhraseFileName, data + text_start, size - text_start);
  const bool good = tavek::check_game_folder(tavek::fuzzing::scratch_folder()).empty();

  tavek::fuzzing::FuzzGame run;
  try {
    tavek::load_phrase_file(run.game);
    tavek::load_score_file(run.game);
    for (const char* name : tavek::kGamePictures) run.device.load_picture(name);
  } catch (const tavek::FatalError&) {
    if (good) __builtin_trap();
  }
  return 0;
}
