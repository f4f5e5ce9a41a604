#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/picture_file.hpp"
#include "fuzz_game.hpp"
#include "game/phrase_lines.hpp"
#include "game/picture_files.hpp"
#include "services/errors.hpp"
#include "shell/phrase_file.hpp"
#include "story/story_text.hpp"

// The campaign's two text readers over a phrase file a player edited: from
// any line they start on, with the "End of Data" markers anywhere or nowhere,
// they show what is there and stop at a marker or at the end of the phrase
// list, never past it. The input's first four bytes choose the reader, its
// first line and its colour; the rest is the phrase file.
namespace {

constexpr std::size_t kChoiceBytes = 4;
// Enough presses of Enter to turn every page of the whole phrase list.
constexpr int kEnterKeys = 500;
// Start lines run a little past the list's end, where the readers have
// nothing to show.
constexpr int kStartLines = tavek::kPhraseLines + 8;

// The pictures a story page or a level reached from the pages loads: a bare
// header each, which leaves the screen as it is.
void write_pictures() {
  static bool written = false;
  if (written) return;
  const std::uint8_t header[tavek::kPictureHeaderBytes] = {
      tavek::kPictureMarker, 0, 0xA0, 0, 0, 0, 0};
  for (const char* name : tavek::kGamePictures) {
    tavek::fuzzing::write_data_file(name, header, sizeof header);
  }
  written = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kChoiceBytes) return 0;
  write_pictures();
  tavek::fuzzing::write_data_file(tavek::kPhraseFileName, data + kChoiceBytes, size - kChoiceBytes);
  tavek::fuzzing::FuzzGame run(kEnterKeys);
  tavek::Game& game = run.game;
  try {
    tavek::load_phrase_file(game);
  } catch (const tavek::FatalError&) {
    return 0;
  }
  for (int level = 0; level < tavek::kLevels; ++level) {
    game.LevelPictures[level] = "level" + std::to_string(level + 1) + ".lev";
  }
  const bool pages = data[0] & 1;
  game.StoryDifficulty = 1 + data[0] / 2 % 3;
  const int first_line = 1 + (data[1] | data[2] << 8) % kStartLines;
  game.Campaign.StoryLine = first_line;
  game.Campaign.TextColour = data[3];
  try {
    if (pages) {
      tavek::show_story_pages(game);
    } else {
      tavek::show_level_text(game);
    }
  } catch (const tavek::ProgramEnd&) {
    // The keys ran out, in a level's round that the pages ran on into.
    return 0;
  } catch (const tavek::FatalError&) {
    return 0;
  }
  // A reader stops on a marker within the list, or one line past its end.
  const int last = std::max(first_line, tavek::kPhraseLines + 1);
  if (game.Campaign.StoryLine < first_line || game.Campaign.StoryLine > last) __builtin_trap();
  return 0;
}
