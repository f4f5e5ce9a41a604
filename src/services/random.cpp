#include "services/random.hpp"

#include <bit>

namespace tavek {

void RandomGenerator::seed(float seed) {
  // SplitMix64 of the seed's bits, so that nearby seeds start far apart and
  // the state is never zero.
  std::uint64_t z = std::bit_cast<std::uint32_t>(seed) + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  m_state = z != 0 ? z : 0x9E3779B97F4A7C15ULL;
}

float RandomGenerator::next_unit() {
  m_state ^= m_state >> 12;
  m_state ^= m_state << 25;
  m_state ^= m_state >> 27;
  const std::uint64_t value = m_state * 0x2545F4914F6CDD1DULL;
  return static_cast<float>(value >> 40) * (1.0f / 16777216.0f);
}

}  // namespace tavek
