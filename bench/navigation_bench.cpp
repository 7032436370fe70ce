// Navigation costs: baking the test arena's mesh (done when a level loads) and path queries (the
// enemy drivers ask for fresh paths a few times a second each).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "platform/navigation.h"
#include "runtime/core/ProcessState.h"
#include "support/TestArena.h"

namespace tf {
namespace {

void SetUpArena(Engine& engine) {
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  engine.SetService<NavigationService>(MakeDetourNavigation());
  BuildTestArena(engine);
}

void BM_NavMeshBakeOfTestArena(benchmark::State& state) {
  ResetProcessState();
  Engine engine;
  SetUpArena(engine);
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake());
}
BENCHMARK(BM_NavMeshBakeOfTestArena)->Unit(benchmark::kMillisecond);

// Points spread over the arena by a fixed sequence, so every run asks the same questions.
Vector3 ArenaPoint(uint32_t& seed) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  float x = next() * 110 - 55;
  float z = next() * 110 - 55;
  return {x, 0, z};
}

void BM_1000PathQueries(benchmark::State& state) {
  ResetProcessState();
  Engine engine;
  SetUpArena(engine);
  NavMesh::Bake();
  int found = 0;
  for (auto _ : state) {
    uint32_t seed = 12345;
    for (int i = 0; i < 1000; ++i) {
      NavMeshPath path;
      Vector3 from = ArenaPoint(seed);
      Vector3 to = ArenaPoint(seed);
      found += NavMesh::CalculatePath(from, to, path) ? 1 : 0;
    }
  }
  state.counters["found_per_1000"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_1000PathQueries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
