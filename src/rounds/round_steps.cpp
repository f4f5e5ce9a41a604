/*
 * Carries a letter-guessing round through its steps on the shared game.Round. set_up_round resets
 * it and draws the phrase covered, reveal_shown_characters uncovers what is never guessed and
 * counts the rest, and take_round_key then judges one key per call until it returns true. The
 * order matters: HiddenLeft is set by the second step, and a win is found by counting it down to
 * zero.
 */
#include "rounds/round_steps.hpp"

#include "rounds/character_classes.hpp"
#include "rounds/gallows.hpp"
#include "rounds/round_phrase.hpp"
#include "rounds/round_result.hpp"

namespace tavek {
namespace {

constexpr int kTries = 6;

void print_tries_left(Game& game, const RoundRows& rows) {
  Device& d = game.device;
  d.set_text_colour(10);
  d.move_text_cursor(rows.tries, 1);
  d.print_text("Tries left = ", LineEnd::None);
  d.print_number(game.Round.TriesLeft);
}

// Case is ignored, so "a" after "A" counts as pressed.
bool already_pressed(const Game& game, const Key& key) {
  return upper_case(game.Round.PressedLetters).find(upper_case(key)[0]) != std::string::npos;
}

void list_pressed_letter(Game& game, const Key& key, const RoundRows& rows, int colour) {
  RoundState& round = game.Round;
  round.PressedLetters += key;
  game.device.set_text_colour(colour);
  // The length after appending is the column, so the third letter lands in column 3.
  game.device.print_at(rows.pressed + 1, static_cast<int>(round.PressedLetters.size()), key);
}

void decide_round(Game& game, const char* result) {
  game.RoundResult = result;
  show_round_result(game);
}

// Uncovers every hidden position of the letter, left to right. Returns true
// when the last hidden position fell and the round is won.
bool uncover_letter(Game& game, const Key& key, const RoundRows& rows, bool& hit) {
  RoundState& round = game.Round;
  Device& d = game.device;
  const std::string upper_key = upper_case(key);
  for (int i = 1; i <= round.length; ++i) {
    // Positions already uncovered are skipped, so a letter guessed right before leaves `hit`
    // false.
    if (round.Revealed[i] || upper_case(game.RoundPhrase[i]) != upper_key) continue;
    if (game.sound_on()) d.beep(500, 1);
    round.Revealed[i] = true;
    d.set_text_colour(1);
    d.print_at(rows.phrase, i, game.RoundPhrase[i]);
    --round.HiddenLeft;
    hit = true;
    if (round.HiddenLeft == 0) {
      decide_round(game, kRoundWon);
      return true;
    }
    // The first hit lists the letter and later ones find it there: "n" in "Anna" takes HiddenLeft
    // from 4 to 2 but is listed once.
    if (!already_pressed(game, key)) list_pressed_letter(game, key, rows, 12);
  }
  return false;
}

// In the clear palette a hyphen shown from the start stands out in white
// from the dashes of the hidden letters, which it looks just like in the
// phrase's colour ("SELF-DESTRUCT" would be thirteen equal dashes).
int shown_character_colour(const Game& game, const std::string& character) {
  if (game.device.palette() == PaletteChoice::kClear && character == "-") return 15;
  return 1;
}

}  // namespace

bool set_up_round(Game& game, const RoundRows& rows) {
  RoundState& round = game.Round;
  Device& d = game.device;
  // Winning and losing set only RoundResult, so this status stands unless nothing is hidden or Esc
  // ends the round.
  game.RoundStatus = round_status::kDecided;
  round.length = round_phrase_length(game);
  round.Revealed.fill(false);
  round.TriesLeft = kTries;
  round.PressedLetters.clear();
  draw_gallows_stage(game, 7);

  int hidden = 0;
  for (int i = 1; i <= round.length; ++i) {
    if (!is_one_of(game.RoundPhrase[i], kShownCharacters)) ++hidden;
  }
  if (hidden == 0) {
    game.RoundStatus = round_status::kNothingToGuess;
    return false;
  }
  d.set_text_colour(1);
  for (int i = 1; i <= round.length; ++i) d.print_at(rows.phrase, i, "-");
  d.set_text_colour(12);
  d.print_at(rows.pressed, 1, "Pressed Letters:");
  print_tries_left(game, rows);
  return true;
}

void reveal_shown_characters(Game& game, const RoundRows& rows) {
  RoundState& round = game.Round;
  round.HiddenLeft = 0;
  for (int i = 1; i <= round.length; ++i) {
    if (is_one_of(game.RoundPhrase[i], kShownCharacters)) {
      round.Revealed[i] = true;
      game.device.set_text_colour(shown_character_colour(game, game.RoundPhrase[i]));
      game.device.print_at(rows.phrase, i, game.RoundPhrase[i]);
    } else {
      ++round.HiddenLeft;
    }
  }
}

bool judge_letter(Game& game, const Key& key, const RoundRows& rows) {
  bool hit = false;
  if (uncover_letter(game, key, rows, hit)) return true;
  // Pressing a letter again, right or wrong, costs no try.
  if (hit || already_pressed(game, key)) return false;

  RoundState& round = game.Round;
  if (game.sound_on()) game.device.beep(200, 1);
  --round.TriesLeft;
  print_tries_left(game, rows);
  // The count is lowered first, so the first miss draws stage 5, the head, and the sixth draws
  // stage 0, the last leg.
  draw_gallows_stage(game, round.TriesLeft);
  if (round.TriesLeft == 0) {
    decide_round(game, kRoundLost);
    return true;
  }
  list_pressed_letter(game, key, rows, 4);
  return false;
}

bool take_round_key(Game& game, const Key& key, const RoundRows& rows) {
  if (key[0] == kEsc) {
    game.RoundStatus = round_status::kLeftWithEsc;
    return true;
  }
  // Any other key, such as a digit, gives false and the round goes on unchanged.
  return is_one_of(key, kLetterKeys) && judge_letter(game, key, rows);
}

}  // namespace tavek
