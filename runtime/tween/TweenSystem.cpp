// The tween runner: each tween is applied from the clock at every frame, so game-time tweens hold
// while the game is paused and real-time ones go on.
#include "runtime/tween/TweenSystem.h"

#include <algorithm>
#include <vector>

#include "platform/ui.h"
#include "runtime/core/EngineInternals.h"

namespace tf {
namespace {

// The first component found decides, in the same order as in SetOpacity. If the two orders
// differed, a fade would start from one component's value and write to another. An object with
// none of them counts as opaque.
float OpacityOf(const Object& object) {
  if (auto* group = object.GetComponent<CanvasGroup>()) return group->alpha;
  if (auto* image = object.GetComponent<Image>()) return image->color.a;
  if (auto* raw = object.GetComponent<RawImage>()) return raw->color.a;
  if (auto* text = object.GetComponent<Text>()) return text->color.a;
  return 1;
}

void SetOpacity(Object& object, float alpha) {
  if (auto* group = object.GetComponent<CanvasGroup>()) {
    group->alpha = alpha;
  } else if (auto* image = object.GetComponent<Image>()) {
    image->color.a = alpha;
  } else if (auto* raw = object.GetComponent<RawImage>()) {
    raw->color.a = alpha;
  } else if (auto* text = object.GetComponent<Text>()) {
    text->color.a = alpha;
  }
}

// Fade and Value tweens use only the x of from and to.
TweenSystem::State MakeState(TweenSystem::Kind kind, Object& object, Vector3 from, Vector3 to, float duration) {
  TweenSystem::State state;
  state.kind = kind;
  state.object = &object;
  state.from = from;
  state.to = to;
  state.duration = duration;
  return state;
}

}  // namespace

// The system is created on first use and then belongs to the engine as a service.
TweenSystem& TweenSystem::Current() {
  Engine& engine = Engine::Current();
  if (auto* system = engine.Service<TweenSystem>()) return *system;
  return engine.SetService(std::make_unique<TweenSystem>());
}

uint64_t TweenSystem::Add(State state) {
  const EngineClock& clock = EngineInternals::clock(Engine::Current());
  state.id = nextId_++;
  // Both clocks are stamped because SetUseRealTime comes after Add; either way the time counts
  // from here.
  state.startGameTime = clock.time;
  state.startRealTime = clock.unscaledTime;
  // Puts the object at its start value at once. Otherwise a MoveLocalFrom would show it at its
  // resting place until the next step, or for as long as a delay lasts.
  if (state.kind == Kind::MoveLocal || state.kind == Kind::Scale) Apply(state, 0);
  // Read before the state is moved into the map.
  uint64_t id = state.id;
  tweens_[id] = std::make_unique<State>(std::move(state));
  return id;
}

// Gives nullptr once a tween has finished or been cancelled, which is how handles learn that it is
// over.
TweenSystem::State* TweenSystem::Find(uint64_t id) {
  auto it = tweens_.find(id);
  return it == tweens_.end() ? nullptr : it->second.get();
}

void TweenSystem::Cancel(uint64_t id) { tweens_.erase(id); }

void TweenSystem::CancelAllOf(const Object& object) {
  // The tweens are dropped as they stand: the object keeps its present value and onComplete is not
  // called.
  std::erase_if(tweens_, [&](const auto& entry) { return entry.second->object.get() == &object; });
}

bool TweenSystem::HasTweensOf(const Object& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& entry) { return entry.second->object.get() == &object; });
}

void TweenSystem::OnTweens() {
  // Completion and update calls may start or cancel tweens; work from a snapshot of the ids.
  std::vector<uint64_t> ids;
  ids.reserve(tweens_.size());
  for (const auto& entry : tweens_) ids.push_back(entry.first);
  for (uint64_t id : ids) {
    // Looked up again by id, since a callback earlier in this pass may have removed it. Tweens
    // started during the pass are not in the snapshot and get their first step in the next one.
    State* state = Find(id);
    if (state == nullptr) continue;
    // The owner no longer exists, so the tween goes without its completion call.
    if (!state->object) {
      tweens_.erase(id);
      continue;
    }
    if (!Step(*state)) continue;
    // Moved out and erased before the call: the callback then finds this tween gone and may start
    // a new one on the same object, and the function is not destroyed while it runs.
    std::function<void()> onComplete = std::move(state->onComplete);
    tweens_.erase(id);
    if (onComplete) onComplete();
  }
}

void TweenSystem::OnObjectDestroyed(Object& object) { CancelAllOf(object); }

double TweenSystem::Now(const State& state) const {
  const EngineClock& clock = EngineInternals::clock(Engine::Current());
  return state.realTime ? clock.unscaledTime - state.startRealTime : clock.time - state.startGameTime;
}

bool TweenSystem::Step(State& state) {
  // A little slack so that a 0.4 s tween ends on the frame whose clock reads 0.39999 s.
  constexpr double kSlack = 1e-6;
  // With a delay of 0.5 and a duration of 1, a clock reading of 0.75 gives 0.25 elapsed and t =
  // 0.25.
  double elapsed = Now(state) - state.delay;
  if (elapsed < -kSlack) return false;
  // A duration of 0 finishes as soon as the delay is over, which is what DelayedCall relies on.
  bool finished = state.duration <= 0 || elapsed + kSlack >= state.duration;
  // Within the slack elapsed can be slightly negative, hence the max.
  float t = finished ? 1.0f : static_cast<float>(std::max(0.0, elapsed) / state.duration);
  // The last step skips the curve and applies exactly 1, so the tween ends on its target whatever
  // the ease.
  Apply(state, finished ? 1.0f : EaseValue(state.ease, t));
  return finished;
}

void TweenSystem::Apply(State& state, float eased) {
  Object& object = *state.object;
  switch (state.kind) {
    case Kind::MoveLocal:
      object.transform().SetLocalPosition(Vector3::Lerp(state.from, state.to, eased));
      break;
    case Kind::Scale:
      object.transform().SetLocalScale(Vector3::Lerp(state.from, state.to, eased));
      break;
    case Kind::Fade:
      // A fade from 1 to 0 at eased 0.25 sets 0.75.
      SetOpacity(object, state.from.x + (state.to.x - state.from.x) * eased);
      break;
    case Kind::Value:
      if (state.onUpdate) state.onUpdate(state.from.x + (state.to.x - state.from.x) * eased);
      break;
    // Nothing to apply; the work of such a tween is its onComplete, run by OnTweens.
    case Kind::Call:
      break;
  }
}

// ----- the platform facade ---------------------------------------------------------------------

TweenHandle Tween::MoveLocalFrom(Object& object, Vector3 from, float duration) {
  // The present position is read as the target here, before Add moves the object to from.
  auto state = MakeState(TweenSystem::Kind::MoveLocal, object, from, object.transform().localPosition(), duration);
  return TweenHandle(TweenSystem::Current().Add(std::move(state)));
}

TweenHandle Tween::MoveLocal(Object& object, Vector3 to, float duration) {
  auto state = MakeState(TweenSystem::Kind::MoveLocal, object, object.transform().localPosition(), to, duration);
  return TweenHandle(TweenSystem::Current().Add(std::move(state)));
}

TweenHandle Tween::ScaleFrom(Object& object, Vector3 from, float duration) {
  auto state = MakeState(TweenSystem::Kind::Scale, object, from, object.transform().localScale(), duration);
  return TweenHandle(TweenSystem::Current().Add(std::move(state)));
}

TweenHandle Tween::Fade(Object& object, float to, float duration) {
  // Starts from the opacity the object has now, so a fade begun halfway through another does not
  // jump.
  float from = OpacityOf(object);
  auto state = MakeState(TweenSystem::Kind::Fade, object, {from, 0, 0}, {to, 0, 0}, duration);
  return TweenHandle(TweenSystem::Current().Add(std::move(state)));
}

TweenHandle Tween::Value(Object& owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
  // The owner is not changed; it only ties the tween's life to the object, so destroying or
  // cancelling it ends the updates.
  auto state = MakeState(TweenSystem::Kind::Value, owner, {from, 0, 0}, {to, 0, 0}, duration);
  state.onUpdate = std::move(onUpdate);
  return TweenHandle(TweenSystem::Current().Add(std::move(state)));
}

TweenHandle Tween::DelayedCall(Object& owner, float delay, std::function<void()> call) {
  auto state = MakeState(TweenSystem::Kind::Call, owner, {}, {}, 0);
  state.delay = delay;
  // The call is stored as onComplete, so a later SetOnComplete on this handle replaces it.
  state.onComplete = std::move(call);
  return TweenHandle(TweenSystem::Current().Add(std::move(state)));
}

void Tween::Cancel(Object& object) { TweenSystem::Current().CancelAllOf(object); }
void Tween::Cancel(TweenHandle handle) { TweenSystem::Current().Cancel(handle.id()); }
bool Tween::IsTweening(const Object& object) { return TweenSystem::Current().HasTweensOf(object); }

// Like the other setters, does nothing once the tween is over, and returns the handle so that
// calls can be chained.
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* state = TweenSystem::Current().Find(id_)) state->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Counted from the start stamped in Add, not from this call.
  if (auto* state = TweenSystem::Current().Find(id_)) state->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::SetUseRealTime(bool realTime) {
  if (auto* state = TweenSystem::Current().Find(id_)) state->realTime = realTime;
  return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
  if (auto* state = TweenSystem::Current().Find(id_)) state->onComplete = std::move(onComplete);
  return *this;
}

bool TweenHandle::isRunning() const { return TweenSystem::Current().Find(id_) != nullptr; }

}  // namespace tf
