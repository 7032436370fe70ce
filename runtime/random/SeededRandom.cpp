/*
 * Turns one 64-bit seed into a repeatable stream of words and maps those words onto integer
 * ranges. The constructor spreads the seed over four state words, and NextBits takes its result
 * from them before advancing them. Range draws from the RandomSource held by the current engine.
 */
#include "runtime/random/SeededRandom.h"

#include <limits>

#include "platform/engine.h"

namespace tf {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must stay within 1 to 63, since shifting a 64-bit word by 64 is undefined.
uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

SeededRandom::SeededRandom(uint64_t seed) : seed_(seed) {
  uint64_t x = seed;
  for (uint64_t& word : state_) word = SplitMix(x);
}

uint64_t SeededRandom::NextBits() {
  uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

std::unique_ptr<RandomSource> MakeSeededRandom(uint64_t seed) { return std::make_unique<SeededRandom>(seed); }

int32_t Random::Range(int32_t low, int32_t high) {
  if (high <= low) return low;
  Engine& engine = Engine::Current();
  RandomSource* source = engine.Service<RandomSource>();
  if (source == nullptr) source = &engine.SetService<RandomSource>(MakeSeededRandom(0));
  // Rejection keeps every value of the span equally likely (a plain modulo favours the low ones).
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  // The limit is a multiple of the span: for 1 to 6 the span is 6 and the limit 2^64 - 4, so the
  // top four words are redrawn.
  uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t bits = source->NextBits();
  while (bits >= limit) bits = source->NextBits();
  return static_cast<int32_t>(static_cast<int64_t>(low) + static_cast<int64_t>(bits % span));
}

}  // namespace tf
