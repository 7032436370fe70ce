#pragma once
// Runs programs as separate processes, a fixed number at a time, each writing its output (stdout
// and stderr) to its own file. Battles share nothing but the binary, so a crash or a hang in one
// touches no other.

#include <functional>
#include <string>
#include <vector>

namespace tf {

struct LabJob {
  std::vector<std::string> argv;  // argv[0] is the program: a path, or a name looked up in PATH
  std::string outputFile;
};

class LabPool {
 public:
  explicit LabPool(int parallel);

  // Runs every job; after each ends, `finished(index, status)` with the process's exit status
  // (-1 when it could not be started, which its output file then says, or was killed). Returns
  // when all have ended.
  void Run(const std::vector<LabJob>& jobs, const std::function<void(size_t, int)>& finished) const;

  // Processes at once when none is asked for: one per core.
  static int DefaultParallel();

 private:
  int parallel_;
};

}  // namespace tf
