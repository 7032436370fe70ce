#pragma once
// The run's one source of chance: every random choice of the game (spawn points, templates, crate
// markers, the re-ranking) draws from the generator the engine holds as a service, so a run started
// with the same seed and fed the same inputs plays out the same.

#include <cstdint>

namespace tf {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // The seed the run started from (the log and a recording name it).
  virtual uint64_t seed() const = 0;
  // The next 64 uniformly distributed bits.
  virtual uint64_t NextBits() = 0;
};

class Random {
 public:
  // A whole number from low to high inclusive (high below low gives low). Drawn from the running
  // engine's generator; an engine that was given none gets one seeded 0, so tests repeat too.
  static int32_t Range(int32_t low, int32_t high);
};

}  // namespace tf
