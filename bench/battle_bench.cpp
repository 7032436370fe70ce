// One frame of a battle headless: logic and physics of the battle scene at level 20 with six
// enemies chasing the player's tank over the navigation mesh.
#include <benchmark/benchmark.h>

#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "content/scenes/GameScenes.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelManager.h"
#include "game/state/GameData.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"

namespace tf {
namespace {

void BM_BattleFrameWithSixEnemies(benchmark::State& state) {
  Engine::ResetProcessState();
  Engine engine;
  engine.SetPrefs(MakeMemoryPrefsStore());
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  engine.SetService<NavigationService>(MakeDetourNavigation());
  RegisterGameScenes(engine);
  GameData::SetSelectedLevel(20);
  GameData::SetSelectedCar(1);
  engine.LoadSceneNow("InGame");
  engine.Step(120);  // settled, navigation baked, enemies on their way
  for (auto _ : state) engine.Step(1);
  state.counters["enemies"] = static_cast<double>(LevelManager::instance->AiCars.size());
  state.counters["bodies"] = engine.Service<PhysicsWorld>()->bodyCount();
}
BENCHMARK(BM_BattleFrameWithSixEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
