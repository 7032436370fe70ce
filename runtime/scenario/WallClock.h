#pragma once
// The machine's clock as a scenario sees it when it waits for work outside the game (a download, a
// server): the waits that count real time read it and hold each frame back until its moment comes.
// Tests hand the runner a clock of their own, so that no test sleeps.

#include <chrono>
#include <functional>
#include <thread>

namespace tf {

struct WallClock {
  std::function<double()> now;                   // seconds, from any fixed origin
  std::function<void(double until)> sleepUntil;  // returns once now() has reached `until`

  static WallClock Steady() {
    using Clock = std::chrono::steady_clock;
    auto seconds = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
    return WallClock{seconds, [seconds](double until) {
                       double left = until - seconds();
                       if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
                     }};
  }
};

}  // namespace tf
