#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "game/game.hpp"

namespace tavek::soak {

// A random player made from a seed: a time of day to start at, a seed for the
// game, and then one key after another, drawn from a weighted table (letters
// most of all, as a guesser presses them, then Enter, the arrows, digits,
// blanks and Backspace, and now and then Esc). Some players know a little of
// each phrase: their letters are, as often as their skill says, one still
// hidden in the round. The same seed makes the same player, and with the
// same game the same keys.
class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed);

  float game_seed() const { return m_game_seed; }
  double clock_s() const { return m_clock_s; }
  double skill() const { return m_skill; }

  // The key script's head: the seed and the clock.
  std::string script_head() const;

  // The next key, as a key script names it ("E", "Enter", "Up"), looking at
  // the round the game is in.
  std::string next_key(const Game& game);

 private:
  std::string letter(const Game& game);

  std::uint64_t m_seed;
  std::mt19937_64 m_random;
  float m_game_seed;
  double m_clock_s;
  double m_skill;
  std::discrete_distribution<int> m_kinds;
  std::discrete_distribution<int> m_letters;
};

}  // namespace tavek::soak
