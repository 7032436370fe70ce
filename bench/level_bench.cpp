// A whole level played headless by the autoplay bot: level 1 from the start of the battle (its help
// pages clicked away as a player would) until it ends, complete or failed. The figure that counts
// is game_seconds_per_second, game time simulated per second of CPU time; the budget is hundreds
// of times faster than real time. The bot wins level 1 in about ten seconds, so the navigation
// mesh bake of the level (the first path query bakes it) weighs heavily in the whole; the second
// case bakes it while the level loads, leaving the simulation alone in the figure.
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

#include "app/AutoPlayer.h"
#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "content/scenes/GameScenes.h"
#include "game/battle/GameManager.h"
#include "game/state/GameData.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "runtime/core/ProcessState.h"
#include "runtime/scenario/ScenarioRunner.h"

namespace tf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Past the level's own time limit, so that a level that never ends shows up as a failed run.
constexpr float kGiveUpAfter = 120;

struct LevelOutcome {
  double gameSeconds = 0;
  bool complete = false;
  bool ended = false;
};

// The battle up to where the player takes over: the scene, the help pages, the bot in the seat.
bool StartLevel(Engine& engine, int level, bool bakeWhileLoading) {
  engine.SetPrefs(MakeMemoryPrefsStore());
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  engine.SetService<NavigationService>(MakeDetourNavigation());
  RegisterGameScenes(engine);
  GameData::SetSelectedLevel(level);
  GameData::SetSelectedCar(1);
  engine.LoadSceneNow(kInGameSceneName);
  ScenarioParse help = ScenarioRunner::Parse("wait 1.5\nclick NextBtn\nclick PlayBtn\n", "level_bench");
  std::ostringstream problems;
  if (ScenarioRunner(engine, problems, kFrame).Run(help.commands, "level_bench") != ScenarioRunner::kPassed) {
    std::cerr << problems.str();
    return false;
  }
  if (bakeWhileLoading && !NavMesh::Bake()) {
    std::cerr << "level_bench: the level's navigation mesh did not bake\n";
    return false;
  }
  AutoPlayer::Install(engine);
  return true;
}

LevelOutcome PlayToTheEnd(Engine& engine) {
  LevelOutcome outcome;
  double start = Time::time();
  while (Time::time() - start < kGiveUpAfter) {
    engine.Step(1, kFrame);
    const GameManager* match = GameManager::instance;
    if (match != nullptr && match->levelEnded()) {
      outcome.ended = true;
      outcome.complete = match->isLevelComplete;
      break;
    }
  }
  outcome.gameSeconds = Time::time() - start;
  return outcome;
}

void PlayLevel1(benchmark::State& state, bool bakeWhileLoading) {
  double gameSeconds = 0;
  int complete = 0;
  int ended = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetProcessState();
    Log::SetEcho(false);
    auto engine = std::make_unique<Engine>();
    if (!StartLevel(*engine, 1, bakeWhileLoading)) {
      state.SkipWithError("the battle did not start");
      break;
    }
    state.ResumeTiming();
    LevelOutcome outcome = PlayToTheEnd(*engine);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
    gameSeconds += outcome.gameSeconds;
    complete += outcome.complete ? 1 : 0;
    ended += outcome.ended ? 1 : 0;
    ++runs;
  }
  if (runs == 0) return;
  state.counters["game_seconds_per_second"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_seconds_per_level"] = gameSeconds / runs;
  state.counters["complete_share"] = static_cast<double>(complete) / runs;
  state.counters["ended_share"] = static_cast<double>(ended) / runs;
}

void BM_WholeLevel1WithAutoplay(benchmark::State& state) { PlayLevel1(state, false); }
BENCHMARK(BM_WholeLevel1WithAutoplay)->Unit(benchmark::kMillisecond);

void BM_WholeLevel1WithAutoplayMeshBakedWhileLoading(benchmark::State& state) { PlayLevel1(state, true); }
BENCHMARK(BM_WholeLevel1WithAutoplayMeshBakedWhileLoading)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
