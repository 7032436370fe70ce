/*
 * Draws a one-line text bar that is redrawn in place: Update takes the time since construction and
 * prints what Line builds after a carriage return, and Finish moves on to a new line.
 */
#include "app/balance/ProgressBar.h"

#include <cstdio>

namespace tf {
namespace {

std::string Clock(double seconds) {
  // Rounds to whole seconds: 125.6 becomes 126 and shows as 2:06.
  long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, size_t total)
    : out_(out), total_(total), start_(std::chrono::steady_clock::now()) {}

std::string ProgressBar::Line(size_t done, size_t total, size_t lost, double elapsedSeconds) {
  // A total of zero shows a full bar and avoids dividing by zero.
  size_t filled = total == 0 ? kWidth : done * kWidth / total;
  std::string bar(filled, '#');
  bar.resize(kWidth, '.');
  std::string line = "[" + bar + "] " + std::to_string(done) + "/" + std::to_string(total) + " battles, " +
                     std::to_string(lost) + " lost, " + Clock(elapsedSeconds);
  if (done > 0 && done < total) {
    // Mean time per battle so far, times the battles left: 10 of 40 in 60 seconds leaves 180,
    // shown as 3:00.
    line +=
        ", about " + Clock(elapsedSeconds / static_cast<double>(done) * static_cast<double>(total - done)) + " left";
  }
  return line;
}

void ProgressBar::Update(size_t done, size_t lost) {
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // Padding clears what a longer earlier line left behind.
  out_ << '\r' << Line(done, total_, lost, elapsed) << "    " << std::flush;
}

void ProgressBar::Finish() { out_ << '\n' << std::flush; }

}  // namespace tf
