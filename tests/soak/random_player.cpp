#include "soak/random_player.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "platform/key_script.hpp"
#include "platform/pc.hpp"
#include "screen/screen.hpp"

namespace tavek::soak {
namespace {

// The letters in the order of how often they stand in English text, and
// weights falling along them.
constexpr std::string_view kLettersByUse = "ETAOINSHRDLCUMWFGYPBVKJXQZ";
constexpr std::array<double, 26> kLetterWeights = {12,  9,   8,   7.5, 7,   6.7, 6.3, 6,  6,
                                                   4.3, 4,   2.8, 2.8, 2.4, 2.4, 2.2, 2,  2,
                                                   1.9, 1.5, 1,   0.8, 0.2, 0.2, 0.1, 0.1};

enum class KeyKind { Letter, Enter, Space, Up, Down, Left, Right, Digit, Backspace, Esc };

struct WeightedKey {
  KeyKind kind;
  double weight;
};

// Esc ends the program in any menu, so it stays rare.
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

// How often a skilled player's letter is one still hidden in the round: from
// not at all (pure chance, which rarely wins) to nearly always (which gets
// through the whole campaign).
constexpr std::array<double, 4> kSkills = {0, 0.35, 0.7, 0.95};

// Now and then a run starts just before midnight, where the clock falls back
// to 0 under every wait.
constexpr int kRunsPerMidnightStart = 8;
constexpr double kSecondsBeforeMidnight = 30;
// The game's seed is a single-precision real; below this every whole number
// is one exactly.
constexpr std::uint64_t kGameSeeds = 1u << 24;

std::discrete_distribution<int> kind_distribution() {
  std::vector<double> weights;
  weights.reserve(std::size(kKeyTable));
  for (const WeightedKey& key : kKeyTable) weights.push_back(key.weight);
  return std::discrete_distribution<int>(weights.begin(), weights.end());
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

RandomPlayer::RandomPlayer(std::uint64_t seed)
    : m_seed(seed),
      m_random(seed),
      m_kinds(kind_distribution()),
      m_letters(kLetterWeights.begin(), kLetterWeights.end()) {
  m_game_seed = static_cast<float>(m_random() % kGameSeeds);
  m_clock_s = m_random() % kRunsPerMidnightStart == 0
                  ? kSecondsPerDay -
                        kSecondsBeforeMidnight * std::uniform_real_distribution<>(0, 1)(m_random)
                  : std::uniform_real_distribution<>(0, kSecondsPerDay)(m_random);
  // The key script keeps the clock to hundredths, so the run does too.
  m_clock_s = parse_clock(format_clock(m_clock_s)).value_or(0);
  m_skill = kSkills[m_random() % kSkills.size()];
}

std::string RandomPlayer::script_head() const {
  return "# the random player of seed " + std::to_string(m_seed) + ", skill " +
         std::to_string(m_skill) + "\nseed " + std::to_string(static_cast<long>(m_game_seed)) +
         "\nclock " + format_clock(m_clock_s) + "\n";
}

std::string RandomPlayer::letter(const Game& game) {
  if (std::bernoulli_distribution(m_skill)(m_random)) {
    std::string hidden;
    for (int i = 1; i <= game.Round.length && i <= kMaxPhraseLength; ++i) {
      const std::string& cell = game.RoundPhrase[i];
      if (!game.Round.Revealed[i] && cell.size() == 1 && upper(cell[0]) >= 'A' &&
          upper(cell[0]) <= 'Z') {
        hidden += upper(cell[0]);
      }
    }
    if (!hidden.empty()) return std::string(1, hidden[m_random() % hidden.size()]);
  }
  char c = kLettersByUse[static_cast<std::size_t>(m_letters(m_random))];
  // Now and then in lower case, as a player without Caps Lock types.
  if (m_random() % 4 == 0) c = static_cast<char>(c - 'A' + 'a');
  return std::string(1, c);
}

std::string RandomPlayer::next_key(const Game& game) {
  switch (kKeyTable[static_cast<std::size_t>(m_kinds(m_random))].kind) {
    case KeyKind::Letter:
      return letter(game);
    case KeyKind::Enter:
      return "Enter";
    case KeyKind::Space:
      return "Space";
    case KeyKind::Up:
      return "Up";
    case KeyKind::Down:
      return "Down";
    case KeyKind::Left:
      return "Left";
    case KeyKind::Right:
      return "Right";
    case KeyKind::Digit:
      return std::to_string(m_random() % 10);
    case KeyKind::Backspace:
      return "Backspace";
    case KeyKind::Esc:
      return "Esc";
  }
  return "Enter";
}

}  // namespace tavek::soak
