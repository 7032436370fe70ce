/*
 * Starts child processes with posix_spawnp and collects them with waitpid, keeping no more than a
 * fixed number alive. The `running` map ties each pid to its job's index, so results can come back
 * in whatever order the children end. `finished` is called on the thread that called Run, one job
 * at a time.
 */
#include "app/balance/LabPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

extern char** environ;

namespace tf {
namespace {

// The child's pid, or -1 when it could not be started.
pid_t Start(const LabJob& job) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, job.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Done after the open: both streams then share one file offset, so neither writes over the
  // other.
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  std::vector<char*> argv;
  for (const std::string& arg : job.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself instead of setting errno.
  int failed = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed == 0) return pid;
  // The job's output file is where the lab sends the operator to see what went wrong.
  std::ofstream(job.outputFile, std::ios::trunc)
      << "cannot start " << job.argv[0] << ": " << std::strerror(failed) << "\n";
  return -1;
}

int ExitStatus(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

}  // namespace

LabPool::LabPool(int parallel) : parallel_(std::max(1, parallel)) {}

int LabPool::DefaultParallel() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void LabPool::Run(const std::vector<LabJob>& jobs, const std::function<void(size_t, int)>& finished) const {
  std::map<pid_t, size_t> running;
  size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < parallel_) {
      pid_t pid = Start(jobs[next]);
      if (pid < 0) {
        finished(next++, -1);
        continue;
      }
      running[pid] = next++;
    }
    // The remaining jobs failed to start, so there is no child to wait for.
    if (running.empty()) continue;
    int waitStatus = 0;
    pid_t pid = waitpid(-1, &waitStatus, 0);
    auto it = running.find(pid);
    // waitpid(-1) also collects children this pool did not start; they are passed over.
    if (it == running.end()) continue;
    size_t index = it->second;
    running.erase(it);
    finished(index, ExitStatus(waitStatus));
  }
}

}  // namespace tf
