#pragma once
#include <cstdint>

namespace tavek {

// The game's pseudo-random numbers: xorshift64* (Vigna, "An experimental
// exploration of Marsaglia's xorshift generators, scrambled", 2016), seeded
// from a real number as the game seeds it from the clock.
class RandomGenerator {
 public:
  RandomGenerator() { seed(0.0f); }

  void seed(float seed);

  // A real r with 0 <= r < 1, in steps of 2^-24.
  float next_unit();

 private:
  std::uint64_t m_state = 0;
};

}  // namespace tavek
