#include "app/RunClock.h"

#include <cmath>

namespace tf {

void RunClock::Install(Engine& engine, DateTime start) {
  Calendar* calendar = engine.Service<Calendar>();
  if (calendar == nullptr) return;
  engine.SetService<RunClock>(std::make_unique<RunClock>(*calendar, start));
}

RunClock::RunClock(Calendar& calendar, DateTime start) : calendar_(calendar), start_(start) {
  calendar_.PinNow(start_);
}

void RunClock::OnInput() {
  // Real time of the run as its frames count it (headless frames are 1/60 s each).
  calendar_.PinNow(start_.AddSeconds(static_cast<int64_t>(std::floor(Time::unscaledTime()))));
}

}  // namespace tf
