// Tween costs: a frame with many pop-up widgets springing in at once, and starting a slide-in.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine.h"
#include "platform/tween.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

void BM_FrameWith500SpringScaleIns(benchmark::State& state) {
  ResetProcessState();
  Engine engine;
  std::vector<Object*> widgets;
  for (int i = 0; i < 500; ++i) widgets.push_back(&engine.CreateObject("widget"));
  for (auto _ : state) {
    // Starting and cancelling the tweens happens with the clock paused, so the figure is that of
    // the engine step alone.
    state.PauseTiming();
    for (Object* w : widgets) Tween::ScaleFrom(*w, Vector3::zero(), 1000.0f).SetEase(Ease::Spring);
    state.ResumeTiming();
    engine.Step(1);
    state.PauseTiming();
    for (Object* w : widgets) Tween::Cancel(*w);
    state.ResumeTiming();
  }
  // Each iteration counts as 500 items, one per widget, so the reported rate is widgets stepped
  // per second.
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FrameWith500SpringScaleIns);

void BM_StartAndCancelSlideIn(benchmark::State& state) {
  ResetProcessState();
  Engine engine;
  Object& panel = engine.CreateObject("PopUp");
  for (auto _ : state) {
    // No step runs between the start and the cancel, so only setting a tween up and taking it down
    // is timed.
    Tween::MoveLocalFrom(panel, {0, 1000, 0}, 0.4f).SetEase(Ease::Spring);
    Tween::Cancel(panel);
  }
}
BENCHMARK(BM_StartAndCancelSlideIn);

void BM_SpringCurve(benchmark::State& state) {
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EaseValue(Ease::Spring, t));
    // Sweeps the curve in steps of 0.001 and starts over once t reaches 1, so the figure averages
    // about a thousand points.
    t = t >= 1 ? 0 : t + 0.001f;
  }
}
BENCHMARK(BM_SpringCurve);

}  // namespace
}  // namespace tf
