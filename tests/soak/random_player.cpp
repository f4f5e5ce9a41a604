#include "soak/random_player.hpp"

#include <array>
#include <cstdio>
#include <random>
#include <string_view>

#include "platform/key_script.hpp"
#include "platform/platform.hpp"

namespace tavek::soak {
namespace {

// The letters in the order of how often they stand in English text, so the
// player wins a round now and then and reaches the table of best times.
constexpr std::string_view kLettersByUse = "ETAOINSHRDLCUMWFGYPBVKJXQZ";

enum class KeyKind { Letter, Enter, Space, Up, Down, Left, Right, Digit, Backspace, Esc };

struct WeightedKey {
  KeyKind kind;
  double weight;
};

// Esc ends the program in any menu, so it stays rare: a run lasts a few
// hundred keys on average before the player leaves.
constexpr std::array<WeightedKey, 10> kKeyTable = {{
    {KeyKind::Letter, 46},
    {KeyKind::Enter, 18},
    {KeyKind::Space, 3},
    {KeyKind::Up, 7},
    {KeyKind::Down, 10},
    {KeyKind::Left, 2},
    {KeyKind::Right, 2},
    {KeyKind::Digit, 4},
    {KeyKind::Backspace, 4},
    {KeyKind::Esc, 0.3},
}};

// Now and then a run starts just before midnight, where the clock falls back
// to 0 under every wait.
constexpr int kRunsPerMidnightStart = 8;
constexpr double kSecondsBeforeMidnight = 30;
// The game's seed is a single-precision real; below this every whole number
// is one exactly.
constexpr std::uint64_t kGameSeeds = 1u << 24;

// Weights falling along the table of letters by use.
constexpr std::array<double, 26> kLetterWeights = {12,  9,   8,   7.5, 7,   6.7, 6.3, 6,  6,
                                                   4.3, 4,   2.8, 2.8, 2.4, 2.4, 2.2, 2,  2,
                                                   1.9, 1.5, 1,   0.8, 0.2, 0.2, 0.1, 0.1};

std::string key_line(KeyKind kind, std::mt19937_64& random,
                     std::discrete_distribution<int>& letter) {
  switch (kind) {
    case KeyKind::Letter: {
      char c = kLettersByUse[static_cast<std::size_t>(letter(random))];
      // Now and then in lower case, as a player without Caps Lock types.
      if (random() % 4 == 0) c = static_cast<char>(c - 'A' + 'a');
      return std::string("key ") + c;
    }
    case KeyKind::Enter:
      return "key Enter";
    case KeyKind::Space:
      return "key Space";
    case KeyKind::Up:
      return "key Up";
    case KeyKind::Down:
      return "key Down";
    case KeyKind::Left:
      return "key Left";
    case KeyKind::Right:
      return "key Right";
    case KeyKind::Digit:
      return "key " + std::to_string(random() % 10);
    case KeyKind::Backspace:
      return "key Backspace";
    case KeyKind::Esc:
      return "key Esc";
  }
  return "";
}

}  // namespace

std::string random_player_script(std::uint64_t seed, int keys) {
  std::mt19937_64 random(seed);
  std::string script = "# the random player of seed " + std::to_string(seed) + "\n";
  script += "seed " + std::to_string(random() % kGameSeeds) + "\n";
  const double clock_s =
      random() % kRunsPerMidnightStart == 0
          ? kSecondsPerDay - kSecondsBeforeMidnight * std::uniform_real_distribution<>(0, 1)(random)
          : std::uniform_real_distribution<>(0, kSecondsPerDay)(random);
  script += "clock " + format_clock(clock_s) + "\n";

  std::vector<double> weights;
  for (const WeightedKey& key : kKeyTable) weights.push_back(key.weight);
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  std::discrete_distribution<int> letter(kLetterWeights.begin(), kLetterWeights.end());
  for (int k = 0; k < keys; ++k) {
    const KeyKind kind = kKeyTable[static_cast<std::size_t>(pick(random))].kind;
    script += key_line(kind, random, letter) + "\n";
  }
  return script;
}

}  // namespace tavek::soak
