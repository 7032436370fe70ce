// Suspended routines: each co_await records what the routine waits for; the engine resumes it.
#include "platform/engine.h"

namespace tf {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("a routine ended with an exception");
  *done = true;
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = {Wait::Kind::GameTime, Time::time() + static_cast<double>(w.seconds), 0, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {Wait::Kind::RealTime, Time::unscaledTime() + static_cast<double>(w.seconds), 0, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {Wait::Kind::Frame, 0, Time::frameCount() + 1, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {Wait::Kind::Condition, 0, 0, std::move(w.condition)};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine child) {
  // The engine starts the child once this routine has suspended; until it is done we wait.
  std::shared_ptr<bool> childDone = child.handle_ ? child.handle_.promise().done : std::make_shared<bool>(true);
  wait = {Wait::Kind::Child, 0, 0, [childDone] { return *childDone; }};
  pendingChildren.push_back(std::move(child));
  return {};
}

}  // namespace tf
