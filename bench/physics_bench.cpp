// Physics costs of a battle: one fixed step of an arena with 20 tanks driving about, 200 static
// colliders and 100 ray casts (the enemies' obstacle rays and the gun's aim come to about that).
#include <benchmark/benchmark.h>

#include <cmath>

#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/tags.h"
#include "runtime/core/ProcessState.h"
#include "support/TestArena.h"
#include "support/TestTank.h"

namespace tf {
namespace {

constexpr int kTanks = 20;
constexpr int kRays = 100;

// 9 colliders of ground, walls and blocks, plus pillars up to 200.
TestArenaOptions BusyArena() {
  TestArenaOptions options;
  options.pillarCount = 200 - 9;
  return options;
}

void PlaceTanks(Engine& engine, bool aiDrivers) {
  for (int i = 0; i < kTanks; ++i) {
    float angle = static_cast<float>(i) * 360.0f / kTanks;
    Vector3 at = Quaternion::Euler(0, angle, 0) * Vector3{0, 0, 40};
    at.y = kTestTankRideHeight;
    Object& tank = BuildTestTank(engine, "Tank" + std::to_string(i), at, Quaternion::Euler(0, angle + 90, 0),
                                 {.aiDriver = aiDrivers});
    if (auto* controller = tank.GetComponent<TankController>()) {
      controller->externalController = true;
      controller->SetInputs(0.7f, 0.25f);  // round and round, through the pillars
    }
  }
}

void CastRays(int count) {
  for (int i = 0; i < count; ++i) {
    float angle = static_cast<float>(i) * 3.6f;
    RaycastHit hit;
    benchmark::DoNotOptimize(Physics::Raycast({0, 1, 0}, Quaternion::Euler(0, angle, 0) * Vector3::forward(), hit, 60));
  }
}

void BM_FixedStepOfArenaWith20Tanks200StaticCollidersAnd100Rays(benchmark::State& state) {
  ResetProcessState();
  Engine engine;
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  BuildTestArena(engine, BusyArena());
  PlaceTanks(engine, false);
  engine.Step(25, Time::fixedDeltaTime());  // settled and rolling
  for (auto _ : state) {
    engine.Step(1, Time::fixedDeltaTime());
    CastRays(static_cast<int>(state.range(0)));
  }
  state.counters["bodies"] = engine.Service<PhysicsWorld>()->bodyCount();
  state.counters["colliders"] = engine.Service<PhysicsWorld>()->colliderCount();
}
// Also without the rays, to tell the step's cost from the queries'.
BENCHMARK(BM_FixedStepOfArenaWith20Tanks200StaticCollidersAnd100Rays)
    ->Arg(kRays)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// The same step with every tank under an AI driver chasing a target: navigation, six obstacle rays
// and the driving of each tank, on top of the physics.
void BM_FixedStepOfArenaWith20AiDrivenTanks(benchmark::State& state) {
  ResetProcessState();
  Engine engine;
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  engine.SetService<NavigationService>(MakeDetourNavigation());
  BuildTestArena(engine, BusyArena());
  Object& player = engine.CreateObject("Player");
  player.SetTag(tags::kPlayerCar);
  player.transform().SetPosition({0, 0, 30});
  PlaceTanks(engine, true);
  engine.Step(25, Time::fixedDeltaTime());
  for (auto _ : state) engine.Step(1, Time::fixedDeltaTime());
}
BENCHMARK(BM_FixedStepOfArenaWith20AiDrivenTanks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
