#pragma once
// Calls handed from another thread (an SDK's, a library's) or from an earlier moment to the game
// thread, run in the order they were posted when the frame drains the queue at its input step,
// before any game state is touched.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tf {

class EventQueue {
 public:
  void Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(call));
  }
  // Runs what was posted so far; calls posted while draining wait for the next drain.
  void Drain() {
    std::vector<std::function<void()>> due;
    {
      std::lock_guard lock(mutex_);
      due.swap(pending_);
    }
    for (auto& call : due) call();
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace tf
