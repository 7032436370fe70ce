// The balance lab's throughput: whole lab battles (a fresh store, start-up, menu, the level played
// by the bot, the pay-out) as the lab runs them, one game process each. Battles/Parallel:N runs N
// at once and reports battles_per_second; Battle/unrecorded and Battle/recorded play the same
// seeded battle with and without --record, side by side, for the cost of keeping a replay.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/balance/LabPool.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

fs::path WorkDir() {
  fs::path dir = fs::temp_directory_path() / "treadfire-lab-bench";
  fs::create_directories(dir);
  return dir;
}

LabJob Battle(int index, int level, bool record) {
  fs::path dir = WorkDir() / ("battle" + std::to_string(index));
  fs::remove_all(dir);
  std::vector<std::string> argv = {TF_TREADFIRE_BIN, "--headless", "--battle",   std::to_string(level) + ":1",
                                   "--seed",         "1",          "--data-dir", (dir / "data").string()};
  if (record) {
    argv.push_back("--record");
    argv.push_back((dir.string() + ".rec"));
  }
  return {argv, dir.string() + ".log"};
}

void RunAll(const std::vector<LabJob>& jobs, int parallel, benchmark::State& state) {
  bool failed = false;
  LabPool(parallel).Run(jobs, [&failed](size_t, int status) { failed |= status != 0; });
  if (failed) state.SkipWithError("a battle exited non-zero; see its log in the bench work folder");
}

void BM_Battles(benchmark::State& state) {
  int parallel = static_cast<int>(state.range(0));
  std::vector<LabJob> jobs;
  for (int i = 0; i < parallel * 2; ++i) jobs.push_back(Battle(i, 1 + i % 3, true));
  for (auto _ : state) RunAll(jobs, parallel, state);
  state.counters["battles_per_second"] =
      benchmark::Counter(static_cast<double>(jobs.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Battles)->ArgName("Parallel")->Arg(1)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Battle(benchmark::State& state, bool record) {
  std::vector<LabJob> jobs = {Battle(100, 2, record)};
  for (auto _ : state) RunAll(jobs, 1, state);
}
BENCHMARK_CAPTURE(BM_Battle, unrecorded, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Battle, recorded, true)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
