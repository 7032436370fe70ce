// Start-up of the game binary as a player meets it: from the process starting to its first frame,
// headless and in a window (with sound, when a display is there). The game is told to stop after its
// first frame, so each figure is the whole short run: start, first frame, and the exit after it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One run of the game; the seconds it took, or a negative figure when it did not end well.
double RunOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void RunToFirstFrame(benchmark::State& state, bool windowed) {
  if (windowed && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run for the windowed figure");
    return;
  }
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("treadfire-startup-" + std::to_string(getpid()));
  std::vector<std::string> args = {TF_TREADFIRE_BIN, "--seconds", "0.001", "--data-dir", data.string()};
  if (!windowed) args.insert(args.begin() + 1, "--headless");
  RunOnce(args);  // the data directory is made once, as on a player's first start
  for (auto _ : state) {
    double seconds = RunOnce(args);
    if (seconds < 0) {
      state.SkipWithError("the game did not start and stop cleanly");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) { RunToFirstFrame(state, false); }
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_WindowedStartToFirstFrame(benchmark::State& state) { RunToFirstFrame(state, true); }
BENCHMARK(BM_WindowedStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
