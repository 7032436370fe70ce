// The engine's bookkeeping as the objects, components, Time and tweens drive it: ids and type
// lists, tags, activity, removal requests, scheduled calls and routines.
#include "runtime/core/EngineInternals.h"

#include <algorithm>

#include "runtime/core/EngineState.h"

namespace tf {

// Changes the state an Engine holds on behalf of its objects, components and routines; nothing is
// kept here. Removal requests and scheduled calls are only queued, and cancelling or stopping just
// sets a flag on an entry that stays in its container. Activity changes, by contrast, are passed
// on during the call. Components and routines draw ids from one rising counter, and the lists
// sorted by id depend on that.
void EngineInternals::SetTimeScale(Engine& engine, float scale) {
  engine.state_->clock.timeScale = scale < 0 ? 0 : scale;
}

// ----- objects and components -----------------------------------------------------------------

void EngineInternals::RegisterComponent(Engine& engine, Component& component) {
  // The id and kind are set first: NoteRunning places a component by its id, and the type lists
  // keep their verdicts per kind.
  Engine::State& state = *engine.state_;
  component.id_ = state.nextId++;
  component.kind_ = state.KindOf(typeid(component));
  state.JoinTypeLists(component);
  Object& object = component.gameObject();
  if (object.activeInHierarchy_ && !object.awakePending_) state.AwakeObject(object);
}

void EngineInternals::NoteRunning(Engine& engine, Component& component, bool running) {
  // Puts the component into (or takes it out of) a list kept in creation order.
  auto keepListed = [&component](std::vector<Component*>& list, bool listed) {
    // The lists are sorted by id, so a binary search finds the place. With ids 3, 7, 9 listed, id
    // 5 stops at 7, is not present, and goes in before it.
    auto at = std::lower_bound(list.begin(), list.end(), component.id_,
                               [](const Component* c, uint64_t id) { return c->id_ < id; });
    bool present = at != list.end() && *at == &component;
    if (listed && !present) list.insert(at, &component);
    if (!listed && present) list.erase(at);
  };
  Engine::State& state = *engine.state_;
  // Only raised here; a component that stops running does not clear it.
  if (running) state.startMayBeDue = true;
  for (Engine::State::UpdatePass* pass : {&state.fixedUpdates, &state.updates, &state.lateUpdates}) {
    // A running component whose step for this pass is known to be idle stays out of that list, so
    // it may be in none of the three.
    keepListed(pass->members, running && !component.isIdle(pass->idleHook));
  }
}

void EngineInternals::OnActiveChanged(Engine& engine, Object& object) {
  Transform* parent = object.transform().parent();
  // A root counts as being under an active parent. The parent's hierarchy flag is read, so an
  // inactive grandparent counts too.
  engine.state_->RefreshActive(object, parent == nullptr || parent->gameObject().activeInHierarchy_);
}

void EngineInternals::Retag(Engine& engine, Object& object, std::string tag) {
  // Must come before the assignment, because the old list is found through tag_.
  engine.state_->Tagged(object, false);
  object.tag_ = std::move(tag);
  engine.state_->Tagged(object, true);
}

// ----- removal --------------------------------------------------------------------------------

void EngineInternals::RequestDestroy(Engine& engine, Object& object, float delay) {
  Engine::State& state = *engine.state_;
  // A delayed request does not mark the object, so an immediate one can still overtake it. At time
  // 10 a delay of 2.5 is due at 12.5; zero or less queues at once.
  if (delay > 0) {
    state.delayedDestroys.push_back({Ref<Object>(&object), state.clock.time + delay});
    return;
  }
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  state.destroyQueue.push_back(&object);
}

void EngineInternals::RequestDestroy(Engine& engine, Component& component) {
  std::vector<Component*>& queue = engine.state_->componentDestroyQueue;
  if (std::find(queue.begin(), queue.end(), &component) == queue.end()) queue.push_back(&component);
}

// ----- scheduled calls ------------------------------------------------------------------------

namespace {
// A call of the owner: any of them for a null key, else those of that method.
bool Matches(const auto& call, const Component& owner, const MethodKey* key) {
  // A call scheduled without a key matches only a null key, so CancelInvoke reaches it and
  // CancelMethod does not.
  return call.owner == &owner && (key == nullptr || (call.hasKey && call.key == *key));
}
}  // namespace

void EngineInternals::Schedule(Engine& engine, Component& owner, const MethodKey* key, std::function<void()> call,
                               float delay, float rate) {
  Engine::State& state = *engine.state_;
  // The key is copied, so the caller's pointer need not outlive this call. A negative delay counts
  // as 0.
  auto entry = std::make_unique<Engine::State::ScheduledCall>(
      Engine::State::ScheduledCall{&owner, key != nullptr, key ? *key : MethodKey{}, std::move(call),
                                   state.clock.time + std::max(0.0f, delay), rate, state.nextSequence++});
  state.scheduled.push_back(std::move(entry));
  // push_heap expects the new entry at the back and the rest already a heap under the same
  // comparison.
  std::push_heap(state.scheduled.begin(), state.scheduled.end(), CallLater{});
}

void EngineInternals::CancelScheduled(Engine& engine, const Component& owner, const MethodKey* key) {
  for (auto& s : engine.state_->scheduled) {
    // Erasing from the middle would break the heap order; a flag leaves due and sequence as they
    // were.
    if (Matches(*s, owner, key)) s->cancelled = true;
  }
}

bool EngineInternals::IsScheduled(const Engine& engine, const Component& owner, const MethodKey* key) {
  for (const auto& s : engine.state_->scheduled) {
    if (!s->cancelled && Matches(*s, owner, key)) return true;
  }
  return false;
}

// ----- routines -------------------------------------------------------------------------------

RoutineHandle EngineInternals::StartRoutine(Engine& engine, Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  Engine::State& state = *engine.state_;
  auto entry = std::make_unique<Engine::State::RoutineState>(
      Engine::State::RoutineState{&owner, state.nextId++, routine.Release()});
  // The entry lives on the heap, so this reference holds even if the routine's first step starts
  // others and the vector grows.
  Engine::State::RoutineState& ref = *entry;
  state.routines.push_back(std::move(entry));
  if (!owner.gameObject().activeInHierarchy_) {
    Log::Warning("a routine cannot start on \"" + owner.name() + "\" because the object is inactive");
    ref.finished = true;
    return {};
  }
  state.ResumeRoutine(ref);
  return {ref.id};
}

void EngineInternals::StopRoutine(Engine& engine, const Component& owner, RoutineHandle handle) {
  for (auto& r : engine.state_->routines) {
    // The owner is compared as well, so a component cannot stop another's routine with its handle.
    if (r->owner == &owner && r->id == handle.id) r->finished = true;
  }
}

void EngineInternals::StopRoutines(Engine& engine, const Component& owner) {
  for (auto& r : engine.state_->routines) {
    if (r->owner == &owner) r->finished = true;
  }
}

}  // namespace tf
