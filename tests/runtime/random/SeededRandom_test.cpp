// The run's generator: a seed repeats its draws on any machine, and ranges are whole and fair.
#include "runtime/random/SeededRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/engine.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

std::vector<int32_t> Draws(int count, int32_t low, int32_t high) {
  std::vector<int32_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(Random::Range(low, high));
  return draws;
}

TEST(SeededRandomTest, ASeedDrawsTheSameBitsOnEveryStandardLibrary) {
  // The first draws of seed 0 and seed 1 are fixed for good: recordings made on one machine
  // replay on another only while they hold.
  SeededRandom zero(0), one(1);
  EXPECT_EQ(zero.NextBits(), 0x99EC5F36CB75F2B4ull);
  EXPECT_EQ(zero.NextBits(), 0xBF6E1F784956452Aull);
  EXPECT_EQ(one.NextBits(), 0xB3F2AF6D0FC710C5ull);
  EXPECT_EQ(one.seed(), 1u);
}

TEST(SeededRandomTest, TheEngineSeedRepeatsARunAndAnotherSeedDoesNot) {
  auto run = [](uint64_t seed) {
    ResetProcessState();
    Engine engine;
    engine.SetService<RandomSource>(MakeSeededRandom(seed));
    return Draws(50, 0, 7);
  };
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
}

TEST(SeededRandomTest, AnEngineWithoutAGeneratorGetsSeedZero) {
  ResetProcessState();
  std::vector<int32_t> first;
  {
    Engine engine;
    first = Draws(20, 1, 6);
    ASSERT_NE(engine.Service<RandomSource>(), nullptr);
    EXPECT_EQ(engine.Service<RandomSource>()->seed(), 0u);
  }
  ResetProcessState();
  Engine engine;
  engine.SetService<RandomSource>(MakeSeededRandom(0));
  EXPECT_EQ(Draws(20, 1, 6), first);
}

TEST(SeededRandomTest, RangesHoldTheirEndsAndReachEveryValue) {
  ResetProcessState();
  Engine engine;
  engine.SetService<RandomSource>(MakeSeededRandom(7));
  struct Case {
    int32_t low, high;
  };
  for (Case c : {Case{1, 6}, Case{0, 0}, Case{-3, 3}, Case{4, 6}}) {
    std::map<int32_t, int> seen;
    for (int32_t v : Draws(600, c.low, c.high)) {
      ASSERT_GE(v, c.low);
      ASSERT_LE(v, c.high);
      ++seen[v];
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << c.low << ".." << c.high;
  }
  EXPECT_EQ(Random::Range(5, 2), 5);  // an empty range gives its low end
  for (int32_t v : Draws(100, INT32_MIN, INT32_MAX)) {
    EXPECT_GE(v, INT32_MIN);  // the widest span neither overflows nor hangs
  }
}

}  // namespace
}  // namespace tf
