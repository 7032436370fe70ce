// One frame of a battle headless: logic and physics of the battle scene at level 20 with six
// enemies, first standing off (the player is out of their reach), then in a fight: the player's
// tank among them, so that they chase it over the navigation mesh, aim, fire and ram.
#include <benchmark/benchmark.h>

#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "content/scenes/GameScenes.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelManager.h"
#include "game/battle/PlayerController.h"
#include "game/state/GameData.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

void RunBattle(benchmark::State& state, bool fight) {
  ResetProcessState();
  Engine engine;
  engine.SetPrefs(MakeMemoryPrefsStore());
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  engine.SetService<NavigationService>(MakeDetourNavigation());
  RegisterGameScenes(engine);
  GameData::SetSelectedLevel(20);
  GameData::SetSelectedCar(1);
  engine.LoadSceneNow("InGame");
  engine.Step(120);  // settled, navigation baked
  if (fight) {
    // Into the middle of the spawn fan, shielded so that the fight goes on for the whole run.
    Object* player = GameManager::instance->playerCar.get();
    player->transform().SetPosition({0, 0.6f, 40});
    player->GetComponent<PlayerController>()->gotShield = true;
    engine.Step(60);
  }
  for (auto _ : state) engine.Step(1);
  state.counters["enemies"] = static_cast<double>(LevelManager::instance->AiCars.size());
  state.counters["bodies"] = engine.Service<PhysicsWorld>()->bodyCount();
}

void BM_BattleFrameWithSixEnemies(benchmark::State& state) { RunBattle(state, false); }
BENCHMARK(BM_BattleFrameWithSixEnemies)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameWithSixEnemiesInAFight(benchmark::State& state) { RunBattle(state, true); }
BENCHMARK(BM_BattleFrameWithSixEnemiesInAFight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
