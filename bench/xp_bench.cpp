// The XP target step, which both the battle and the XP screen run every frame, and an award with
// the promotion it triggers, on the in-memory preferences view with the packaged XP table.
#include <benchmark/benchmark.h>

#include "content/scenes/XpScreen.h"
#include "game/GameClassState.h"
#include "game/progression/XpManager.h"
#include "game/progression/mrk_XPDisplayManager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "runtime/core/ProcessState.h"

namespace {

using tf::PlayerPrefs;
using tf::XpManager;
using Keys = tf::XpManager::Keys;

void FreshXpState() {
  tf::ResetProcessState();
  tf::ResetGameClassState();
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

// One frame of the XP screen (prestige check, target step, texts, badges, required XP), as the menu
// and the level-complete page run it: badges are decoded only when they change.
void BM_XpScreenFrame(benchmark::State& state) {
  FreshXpState();
  tf::Engine engine;
  engine.SetPrefs(tf::MakeMemoryPrefsStore());
  PlayerPrefs::SetInt(Keys::XPIntialized, 1);
  PlayerPrefs::SetInt(Keys::Rank, 4);
  PlayerPrefs::SetInt(Keys::NextRank, 5);
  PlayerPrefs::SetInt(Keys::CurXP, 120);
  engine.BeginConstruction();
  tf::Object& page = engine.CreateObject("MainMenuPage");
  tf::mrk_XPDisplayManager& display = tf::BuildXpScreen({&page.transform(), {0, 0}, &page.transform(), true});
  engine.EndConstruction();
  engine.Step(2);
  for (auto _ : state) {
    display.Update();
    benchmark::DoNotOptimize(XpManager::requiredXP);
  }
}
BENCHMARK(BM_XpScreenFrame);

}  // namespace
