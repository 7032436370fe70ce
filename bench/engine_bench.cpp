// Engine frame costs: many updating objects, and many scheduled calls falling due at once.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

class Spinner : public Component {
 public:
  void Update() override { transform().Rotate({0, 90 * Time::deltaTime(), 0}); }
};

class Target : public Component {
 public:
  int calls = 0;
  void Hit() { ++calls; }
};

void BM_FrameWith1000UpdatingObjects(benchmark::State& state) {
  ResetProcessState();
  Engine engine;
  for (int i = 0; i < 1000; ++i) engine.CreateObject("spinner").AddComponent<Spinner>();
  engine.Step(1);
  for (auto _ : state) engine.Step(1);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000UpdatingObjects);

void BM_TenThousandScheduledCallsFallingDue(benchmark::State& state) {
  ResetProcessState();
  Engine engine;
  auto& target = engine.CreateObject("target").AddComponent<Target>();
  engine.Step(1);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 10000; ++i) target.Invoke(&Target::Hit, 0.01f);
    state.ResumeTiming();
    engine.Step(1);  // all of them are due within this frame
  }
  benchmark::DoNotOptimize(target.calls);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandScheduledCallsFallingDue);

}  // namespace
}  // namespace tf
