// The XP target step, which both the battle and the XP screen run every frame, and an award with
// the promotion it triggers, on the in-memory preferences view with the packaged XP table.
#include <benchmark/benchmark.h>

#include "game/progression/XpManager.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace {

using tf::PlayerPrefs;
using tf::XpManager;
using Keys = tf::XpManager::Keys;

void FreshXpState() {
  tf::Engine::ResetProcessState();
  XpManager::ResetClassState();
  XpManager::IntializeXPData();
  PlayerPrefs::SetInt(Keys::MaxXpLevel, XpManager::Table().MaxXpLevel());
  XpManager::xpCap = XpManager::Table().MaxTotalXP();
}

// A frame with nothing to promote: the common case, run every frame of every battle.
void BM_TargetStepWithoutPromotion(benchmark::State& state) {
  FreshXpState();
  PlayerPrefs::SetInt(Keys::CurXP, 40);
  int32_t target = XpManager::Table().TargetOfRank(1);
  for (auto _ : state) {
    XpManager::CalculateTargetXP(target);
    benchmark::DoNotOptimize(XpManager::requiredXP);
  }
}
BENCHMARK(BM_TargetStepWithoutPromotion);

// One gun-hit award followed by the target step that promotes; the state is put back each time.
void BM_AwardThatPromotes(benchmark::State& state) {
  FreshXpState();
  int32_t target = XpManager::Table().TargetOfRank(1);
  for (auto _ : state) {
    PlayerPrefs::SetInt(Keys::Rank, 1);
    PlayerPrefs::SetInt(Keys::CurXP, target - 5);
    XpManager::CalculateNewXP(10, 1);
    XpManager::CalculateCareerXP(10, 1);
    XpManager::CalculateTargetXP(target);
    benchmark::DoNotOptimize(XpManager::curRank);
  }
}
BENCHMARK(BM_AwardThatPromotes);

}  // namespace
