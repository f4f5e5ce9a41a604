#include "versus/typing_prompt.hpp"

#include "rounds/type_phrase.hpp"
#include "versus/prompt_band.hpp"

namespace tavek {
namespace {

constexpr int kPromptColour = 10;
constexpr int kRoundTextColour = 15;
constexpr int kTypingRow = 11;

}  // namespace

// The player number goes through print_number, so it stands between two
// blanks: "Player 2 , Please Type a phrase". The typed phrase echoes in the
// prompt's colour, which is still the text colour when the entry starts.
void show_typing_prompt(Game& game) {
  Device& d = game.device;
  d.load_picture("Back.vkd");
  d.set_text_colour(kPromptColour);
  d.move_text_cursor(1, 1);
  d.print_text("Player", LineEnd::None);
  d.print_number(game.Versus.CurrentPlayer, LineEnd::None);
  d.print_text(", Please Type a phrase");
  draw_prompt_band(d);
  type_phrase(game, kMaxPhraseLength + 1, kTypingRow, 0);
  d.load_picture("Back.vkd");
  d.set_text_colour(kRoundTextColour);
}

}  // namespace tavek
