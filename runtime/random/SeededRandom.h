#pragma once
// The run's generator: xoshiro256** seeded through splitmix64. Written out here rather than taken
// from <random> so that a seed draws the same numbers on every standard library, which a replay
// recorded on one machine and played on another relies on.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/random.h"

namespace tf {

class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed);

  uint64_t seed() const override { return seed_; }
  uint64_t NextBits() override;

 private:
  uint64_t seed_;
  std::array<uint64_t, 4> state_{};
};

std::unique_ptr<RandomSource> MakeSeededRandom(uint64_t seed);

}  // namespace tf
