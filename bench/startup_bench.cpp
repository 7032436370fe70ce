// Start-up of the game binary as a player meets it: from the process starting to its first frame,
// headless and in a window (with sound, when a display is there). The game writes a mark on stderr
// once its first frame is presented; the figure is the time to that mark. The game is told to stop
// right after it, and the whole run (exit included) is reported beside it as exit_ms.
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

#include "app/DesktopLoop.h"

extern char** environ;

namespace {

// One run of the game: the seconds to its first-frame mark and to its exit, or negative figures
// when it did not end well or never presented a frame.
struct Run {
  double firstFrame = -1;
  double exit = -1;
};

Run RunOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    return {};
  }
  Run run;
  std::string seen;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    if (run.firstFrame >= 0) continue;  // the rest is only drained
    seen.append(buffer, static_cast<size_t>(got));
    if (seen.find(tf::kFirstFrameMark) != std::string::npos) {
      run.firstFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) run.exit = seconds;
  return run;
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
  double exitSeconds = 0;
  for (auto _ : state) {
    Run run = RunOnce(args);
    if (run.firstFrame < 0 || run.exit < 0) {
      state.SkipWithError("the game did not present a frame and stop cleanly");
      break;
    }
    state.SetIterationTime(run.firstFrame);
    exitSeconds += run.exit;
  }
  if (state.iterations() > 0) state.counters["exit_ms"] = exitSeconds * 1e3 / static_cast<double>(state.iterations());
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) { RunToFirstFrame(state, false); }
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_WindowedStartToFirstFrame(benchmark::State& state) { RunToFirstFrame(state, true); }
BENCHMARK(BM_WindowedStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
