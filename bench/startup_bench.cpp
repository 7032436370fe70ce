// Start-up of the game binary as a player meets it: from the process starting to its first frame,
// headless and in a window. The window is measured twice: with the machine's own sound (on a machine
// without a sound card, SDL probes ALSA and gives up) and with a sound device that opens (SDL's dummy
// driver), so that sound on costs what it costs a player with speakers. The game writes a mark on
// stderr once its first frame is presented; the figure is the time to that mark, its median beside
// the mean as median_ms. The game is told to stop right after it, and the whole run (exit included)
// is reported beside it as exit_ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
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

// The environment of this process, with `extra` ("NAME=value") in the place of any same-named entry.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
      size_t name = e.find('=') + 1;
      return std::strncmp(*entry, e.c_str(), name) == 0;
    });
    if (!replaced) env.emplace_back(*entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> NullTerminated(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

Run RunOnce(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<char*> argv = NullTerminated(args);
  std::vector<char*> envp = NullTerminated(env);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

enum class Mode { Headless, Windowed, WindowedWithSoundDevice };

void RunToFirstFrame(benchmark::State& state, Mode mode) {
  if (mode != Mode::Headless && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run for the windowed figure");
    return;
  }
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("treadfire-startup-" + std::to_string(getpid()));
  std::vector<std::string> args = {TF_TREADFIRE_BIN, "--seconds", "0.001", "--data-dir", data.string()};
  if (mode == Mode::Headless) args.insert(args.begin() + 1, "--headless");
  std::vector<std::string> env =
      EnvironmentWith(mode == Mode::WindowedWithSoundDevice ? std::vector<std::string>{"SDL_AUDIODRIVER=dummy"}
                                                            : std::vector<std::string>{});
  RunOnce(args, env);  // the data directory is made once, as on a player's first start
  double exitSeconds = 0;
  std::vector<double> firstFrames;
  for (auto _ : state) {
    Run run = RunOnce(args, env);
    if (run.firstFrame < 0 || run.exit < 0) {
      state.SkipWithError("the game did not present a frame and stop cleanly");
      break;
    }
    state.SetIterationTime(run.firstFrame);
    firstFrames.push_back(run.firstFrame);
    exitSeconds += run.exit;
  }
  if (!firstFrames.empty()) {
    state.counters["median_ms"] = Median(firstFrames) * 1e3;
    state.counters["exit_ms"] = exitSeconds * 1e3 / static_cast<double>(firstFrames.size());
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) { RunToFirstFrame(state, Mode::Headless); }
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_WindowedStartToFirstFrame(benchmark::State& state) { RunToFirstFrame(state, Mode::Windowed); }
BENCHMARK(BM_WindowedStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_WindowedWithSoundDeviceStartToFirstFrame(benchmark::State& state) {
  RunToFirstFrame(state, Mode::WindowedWithSoundDevice);
}
BENCHMARK(BM_WindowedWithSoundDeviceStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
