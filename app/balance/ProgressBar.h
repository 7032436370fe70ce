#pragma once
// The lab's progress line on the terminal: a bar, runs done of all, the lost ones, time so far
// and an estimate of the time left. Redrawn in place; finished with a line feed.

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace tf {

class ProgressBar {
 public:
  static constexpr int kWidth = 30;

  ProgressBar(std::ostream& out, size_t total);
  void Update(size_t done, size_t lost);
  void Finish();
  // The text of the line (without the carriage return) for a given state.
  static std::string Line(size_t done, size_t total, size_t lost, double elapsedSeconds);

 private:
  std::ostream& out_;
  size_t total_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace tf
