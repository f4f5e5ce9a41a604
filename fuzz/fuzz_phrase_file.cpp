#include <cstddef>
#include <cstdint>

#include "check/phrase_file_check.hpp"
#include "fuzz_game.hpp"
#include "game/phrase_lines.hpp"
#include "rounds/round_phrase.hpp"
#include "services/errors.hpp"
#include "shell/phrase_file.hpp"
#include "text/ascii.hpp"

// The phrase file is the one file players edit most. Whatever it holds, it
// loads, or stops the game with the game's own message; a line of it never
// puts more than a round's 40 characters into a round. The checker players
// run on their own file reads it too, and a file it finds no fault in loads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tavek::PhraseFileCheck check =
      tavek::check_phrase_lines(tavek::split_lines(tavek::fuzzing::as_text(data, size)));
  if (check.text.size() != static_cast<std::size_t>(tavek::kPhraseLines)) __builtin_trap();
  tavek::fuzzing::write_data_file(tavek::kPhraseFileName, data, size);
  tavek::fuzzing::FuzzGame run;
  try {
    tavek::load_phrase_file(run.game);
  } catch (const tavek::FatalError&) {
    if (check.problems.empty()) __builtin_trap();
    return 0;
  }
  for (int line = 1; line <= tavek::kPhraseLines; ++line) {
    tavek::load_round_phrase(run.game, run.game.PhraseList[line]);
    if (tavek::round_phrase_length(run.game) > tavek::kMaxPhraseLength) __builtin_trap();
  }
  return 0;
}
