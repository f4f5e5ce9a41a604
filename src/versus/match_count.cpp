#include "versus/match_count.hpp"

#include "versus/prompt_band.hpp"

namespace tavek {
namespace {

constexpr int kQuestionColour = 13;

// A key read as a number: a digit is its own value, anything else 0. An
// extended key arrives as two characters, neither of them a digit.
int key_value(const Key& key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
}

void draw_match_question(Device& d) {
  d.fill_box(81, 51, 219, 169, 0);
  draw_prompt_band(d);
  d.set_text_colour(kQuestionColour);
  d.print_at(10, 12, "# Of Matches?");
  d.print_at(11, 17, "1 - 8");
}

}  // namespace

// The pressed digit is not echoed; the question is drawn again after every
// refused key.
void ask_match_count(Game& game) {
  const AwaitedInput count(game.device, Awaited::kCount);
  for (;;) {
    draw_match_question(game.device);
    const int value = key_value(game.device.wait_key());
    if (value >= 1 && value <= kMostMatches) {
      game.Versus.MatchCount = value;
      return;
    }
  }
}

}  // namespace tavek
