// The engine: owns the objects, runs the frame, schedules calls and routines, loads scenes.
#include "platform/engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "platform/input.h"
#include "platform/prefs.h"
#include "runtime/core/EngineInternals.h"
#include "runtime/core/EngineState.h"

namespace tf {
namespace {
// Runs a world of objects and components frame by frame, with scheduled calls, routines, services
// and scene loads fitted in at fixed points. RunFrame sets the order: clock, input, start steps,
// fixed steps, updates, scheduled calls, routines, late updates, tweens, drawing, then
// FinishFrame. Queued removals and pending scene loads are carried out in FinishFrame, so hooks
// earlier in the frame can still reach the objects concerned; LoadSceneNow is the exception and
// acts at once. The lists live in the engine's State, and this pointer lets the static facades
// find the engine.
Engine* g_current = nullptr;

// Due times are compared with a little slack so that a call due at 2.0 s runs on the frame whose
// accumulated time reads 1.9999999 s.
constexpr double kTimeSlack = 1e-6;
// A frame that took longer than this (a debugger stop, a slow load) is clamped, as engines do.
constexpr double kMaxFrameDelta = 1.0 / 3.0;
}  // namespace

namespace {
void LogUnknownScene(const SceneInfo& which) {
  Log::Error("no scene \"" + which.name + "\" (build index " + std::to_string(which.buildIndex) + ") is registered");
}
}  // namespace

Engine::Engine() : state_(std::make_unique<State>(*this)) {
  if (g_current != nullptr) Log::Warning("a second engine was created; the newest one is current");
  g_current = this;
}

// Objects go first, while services, systems and prefs still exist, because their OnDisable and
// OnDestroy hooks may use them.
Engine::~Engine() {
  state_->destroyingAll = true;
  std::vector<Object*> roots;
  state_->EachObject([&](Object& object) {
    if (object.transform().parent() == nullptr) roots.push_back(&object);
  });
  state_->DestroyBatch(roots, {});
  state_->routines.clear();
  state_->scheduled.clear();
  // The systems list holds plain pointers into services, so it is emptied before the services that
  // own them are released.
  state_->systems.clear();
  ++state_->systemsRevision;
  // Services go in reverse order of installation, so a later one is released before the earlier
  // ones it may rely on. Its slot is cleared first, so a lookup by slot no longer finds it.
  for (auto it = state_->serviceOrder.rbegin(); it != state_->serviceOrder.rend(); ++it) {
    state_->ClearServiceSlot(*it);
    state_->services.erase(*it);
  }
  serviceSlots_.clear();
  state_->services.clear();
  if (state_->prefs) {
    // Values changed by the teardown hooks above are still written out here, before PlayerPrefs
    // loses its store.
    state_->prefs->Commit();
    PlayerPrefs::Bind(nullptr);
  }
  // With engines A then B, destroying A leaves B current; destroying B leaves no current engine,
  // even if A still lives.
  if (g_current == this) g_current = nullptr;
}

// Needs a live engine, as the pointer is not checked; TryCurrent is for callers that may run
// without one.
Engine& Engine::Current() { return *g_current; }
Engine* Engine::TryCurrent() { return g_current; }

// Systems may add or replace services from inside their hooks: walk a snapshot, skip any that left
// meanwhile, and keep removed services alive until the frame is over.
// The snapshots share one stack of entries (a hook may walk the systems again), so that the walks
// of a running frame allocate nothing; while no system came or went, none needs looking for.
template <class Hook>
void Engine::State::EachSystem(Hook&& hook) {
  // Positions are kept as indexes, since a nested walk appends to the same vector and may move its
  // storage. For the same reason each entry is copied out before its hook is called.
  const size_t base = systemWalk.size();
  systemWalk.insert(systemWalk.end(), systems.begin(), systems.end());
  const size_t end = systemWalk.size();
  const uint64_t revision = systemsRevision;
  for (size_t i = base; i < end; ++i) {
    auto entry = systemWalk[i];
    // The search compares type and pointer together, so a service replaced during the walk is
    // skipped under its old pointer, and its replacement first takes part in the next walk.
    if (systemsRevision == revision || std::find(systems.begin(), systems.end(), entry) != systems.end())
      hook(*entry.second);
  }
  systemWalk.erase(systemWalk.begin() + static_cast<long>(base), systemWalk.end());
}

// ----- objects --------------------------------------------------------------------------------

Object& Engine::CreateObject(const std::string& name, Transform* parent) {
  // Ids only grow and objects are appended in that order, so the object list stays sorted by id.
  // ReleaseObjects relies on this for its binary search, and the find methods for returning the
  // oldest match first.
  auto object = std::make_unique<Object>(*this, name, state_->nextId++);
  Object& ref = *object;
  if (parent != nullptr) {
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
  }
  ref.activeInHierarchy_ = parent == nullptr || parent->gameObject().activeInHierarchy_;
  // While a scene or group is being built, waking is put off until EndConstruction, so that Awake
  // hooks can find objects created after their own.
  if (state_->constructionDepth > 0) {
    ref.awakePending_ = true;
    state_->constructionObjects.push_back(&ref);
  }
  state_->objects.push_back({ref.id_, std::move(object)});
  state_->Tagged(ref, true);
  return ref;
}

bool Engine::State::Untagged(const Object& object) { return object.tag_ == "Untagged"; }

// Files the object under the tag it has now, so a tag change must unlist it before the change and
// list it after. Each list is kept sorted by id, and listing twice or unlisting an absent object
// does nothing. Untagged objects are kept out; searches for them scan the whole object list.
void Engine::State::Tagged(Object& object, bool listed) {
  if (Untagged(object)) return;
  std::vector<Object*>& list = tagged[object.tag_];
  auto at =
      std::lower_bound(list.begin(), list.end(), object.id_, [](const Object* o, uint64_t id) { return o->id_ < id; });
  bool there = at != list.end() && *at == &object;
  if (listed && !there) list.insert(at, &object);
  if (!listed && there) list.erase(at);
}

void Engine::BeginConstruction() { ++state_->constructionDepth; }

// Pairs may nest; only the outermost end wakes the objects, and an end without a begin is ignored.
void Engine::EndConstruction() {
  if (state_->constructionDepth == 0 || --state_->constructionDepth > 0) return;
  // Creation steps may build further objects; those join the list and are handled in this loop.
  std::vector<Object*> built;
  // The list is taken over before any hook runs, so a construction pair opened inside an Awake
  // gathers and wakes its own objects.
  built.swap(state_->constructionObjects);
  // Every flag is cleared before the first Awake. If that Awake activates a later object,
  // RefreshActive then wakes it on the spot, and the loop below finds its hooks already called.
  for (Object* object : built) object->awakePending_ = false;
  for (Object* object : built) {
    if (!object->destroyRequested_ && object->activeInHierarchy_) state_->AwakeObject(*object);
  }
}

// Can be called again on the same object: the awoken, enabled and started flags keep hooks from
// repeating. The loop goes by index and rereads the size because an Awake may add components to
// this very object.
void Engine::State::AwakeObject(Object& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      // Set before the call, so that a hook which leads back here does not run Awake a second
      // time.
      c->awoken_ = true;
      c->Awake();
    }
    // The state is read afresh after Awake, which may have disabled or destroyed the component or
    // switched its object off.
    if (object.activeInHierarchy_ && c->enabled_ && !c->enableCalled_ && !c->destroyed_) {
      c->enableCalled_ = true;
      EngineInternals::NoteRunning(engine, *c, true);
      c->OnEnable();
    }
    // Disabled components are queued as well; RunStartSteps holds them back until they run. The
    // search keeps a component from being listed twice when its object is switched off and on
    // before starting.
    if (!c->started_ && std::find(startPending.begin(), startPending.end(), c) == startPending.end()) {
      startPending.push_back(c);
      startMayBeDue = true;
    }
  }
}

// An object is active only if its own switch and those of its ancestors are on. With a parent off,
// a child whose activeSelf_ is true still becomes inactive, and it comes back when the parent
// does.
void Engine::State::RefreshActive(Object& object, bool parentActive) {
  bool nowActive = parentActive && object.activeSelf_;
  if (nowActive != object.activeInHierarchy_) {
    object.activeInHierarchy_ = nowActive;
    if (nowActive) {
      if (!object.awakePending_) AwakeObject(object);
    } else {
      for (auto& c : object.components_) {
        EngineInternals::StopRoutines(engine, *c);  // routines end when their object is switched off
        if (c->enableCalled_ && !c->destroyed_) {
          c->enableCalled_ = false;
          EngineInternals::NoteRunning(engine, *c, false);
          c->OnDisable();
        }
      }
    }
  }
  // The children are walked from a copy, since an enable or disable hook may reparent them. Each
  // gets the object's present state rather than the one computed above, in case a hook has changed
  // it again.
  for (Transform* child : std::vector<Transform*>(object.transform().children())) {
    RefreshActive(child->gameObject(), object.activeInHierarchy_);
  }
}

// The first request for a type scans the objects and builds its list; afterwards JoinTypeLists and
// ForgetComponents keep it current. The returned reference survives growth of typeLists, as each
// list is held by pointer, but its contents shift when components join or leave.
const std::vector<Engine::TypeMember>& Engine::MembersOf(size_t slot, TypeCast cast) const {
  if (state_->typeLists.size() <= slot) state_->typeLists.resize(slot + 1);
  std::unique_ptr<TypeList>& list = state_->typeLists[slot];
  if (!list) {
    list = std::make_unique<TypeList>(TypeList{cast, {}, {}});
    state_->EachObject([&](const Object& object) {
      for (const auto& c : object.components_) {
        if (void* as = list->As(*c)) list->members.push_back({c.get(), as});
      }
    });
  }
  return list->members;
}

void Engine::State::JoinTypeLists(Component& component) {
  for (auto& list : typeLists) {
    if (!list) continue;
    void* as = list->As(component);
    if (as == nullptr) continue;
    // A component joins its object's run, after the components the object already had.
    auto& members = list->members;
    uint64_t object = component.gameObject().id();
    // Members are ordered by object id. With members on objects 3, 5, 5 and 8, a new component on
    // object 5 goes just before the one on 8.
    auto at = std::upper_bound(members.begin(), members.end(), object,
                               [](uint64_t id, const TypeMember& m) { return id < m.component->gameObject().id(); });
    members.insert(at, {&component, as});
  }
}

// Remembers per component class whether the cast succeeds, so a class that failed once is rejected
// without casting again. A matching class is still cast each time, because the resulting pointer
// belongs to the single component.
void* Engine::TypeList::As(Component& component) {
  if (component.kind_ >= verdicts.size()) verdicts.resize(component.kind_ + 1, kUnknown);
  Verdict& verdict = verdicts[component.kind_];
  if (verdict == kIsNot) return nullptr;
  void* as = cast(&component);
  verdict = as != nullptr ? kIsOne : kIsNot;
  return as;
}

// Numbers classes from 0 in the order they are first seen: the map's size is read before the
// insertion, and a known class keeps its number. TypeList uses these numbers as indexes, so they
// need to stay dense.
uint32_t Engine::State::KindOf(const std::type_info& componentClass) {
  return kindOfClass.try_emplace(&componentClass, static_cast<uint32_t>(kindOfClass.size())).first->second;
}

Object* Engine::FindObject(const std::string& name, bool includeInactive) const {
  for (const State::ObjectSlot& slot : state_->objects) {
    const Object* object = slot.object.get();
    // Slots emptied by ReleaseObjects remain in the list for a while, hence the null test.
    if (object == nullptr || object->destroyRequested_ || (!includeInactive && !object->activeInHierarchy_)) continue;
    if (object->name_ == name) return slot.object.get();
  }
  return nullptr;
}

// Returns the oldest active object with the tag, or null. Inactive objects stay in the tag lists
// and are passed over here, so switching an object off or on needs no relisting.
Object* Engine::FindWithTag(const std::string& tag) const {
  auto findable = [](const Object& object) { return !object.destroyRequested_ && object.activeInHierarchy_; };
  if (tag == "Untagged") {
    for (const State::ObjectSlot& slot : state_->objects) {
      if (slot.object && State::Untagged(*slot.object) && findable(*slot.object)) return slot.object.get();
    }
    return nullptr;
  }
  auto list = state_->tagged.find(tag);
  if (list == state_->tagged.end()) return nullptr;
  for (Object* object : list->second) {
    if (findable(*object)) return object;
  }
  return nullptr;
}

std::vector<Object*> Engine::FindObjectsWithTag(const std::string& tag) const {
  std::vector<Object*> found;
  auto take = [&found](Object& object) {
    if (!object.destroyRequested_ && object.activeInHierarchy_) found.push_back(&object);
  };
  if (tag == "Untagged") {
    state_->EachObject([&](Object& object) {
      if (State::Untagged(object)) take(object);
    });
    return found;
  }
  auto list = state_->tagged.find(tag);
  if (list == state_->tagged.end()) return found;
  for (Object* object : list->second) take(*object);
  return found;
}

std::vector<Object*> Engine::AllObjects() const {
  std::vector<Object*> all;
  state_->EachObject([&](Object& object) {
    // Unlike the tag searches, this keeps inactive objects and leaves out only those already
    // marked for removal.
    if (!object.destroyRequested_) all.push_back(&object);
  });
  return all;
}

// ----- removal --------------------------------------------------------------------------------

void Engine::State::CollectTree(Object& object, std::vector<Object*>& out) {
  // A parent is listed before its children, so teardown hooks run from the top of the tree
  // downwards.
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectTree(child->gameObject(), out);
}

// Calls OnDisable only if OnEnable was called, and OnDestroy only if Awake was; a component that
// never woke gets neither. The memory stays until DestroyBatch drops it, and the flag makes a
// second call harmless.
void Engine::State::TearDownComponent(Component& component) {
  if (component.destroyed_) return;
  if (component.enableCalled_) {
    component.enableCalled_ = false;
    EngineInternals::NoteRunning(engine, component, false);
    component.OnDisable();
  }
  if (component.awoken_) component.OnDestroy();
  component.destroyed_ = true;
  component.gameObject().ForgetLookups();
  EachSystem([&](EngineSystem& system) { system.OnComponentDestroyed(component); });
}

// Removes whole object trees together with single components. The hooks run first, then systems
// are told, then the engine's lists let go, and memory is freed last, so a hook can still reach
// other members of the batch. No root may lie beneath another, or its tree would be collected
// twice; callers see to that.
void Engine::State::DestroyBatch(std::vector<Object*> roots, std::vector<Component*> loose) {
  std::vector<Object*> doomed;
  for (Object* root : roots) CollectTree(*root, doomed);
  std::vector<Component*> gone;
  for (Object* object : doomed) {
    object->destroyRequested_ = true;
    // An OnDestroy may add a component to its object, so the size is reread and the newcomer is
    // torn down too.
    for (size_t i = 0; i < object->components_.size(); ++i) {
      Component* c = object->components_[i].get();
      TearDownComponent(*c);
      gone.push_back(c);
    }
  }
  for (Component* c : loose) {
    if (c->destroyed_) continue;
    TearDownComponent(*c);
    gone.push_back(c);
  }
  for (Object* object : doomed) {
    EachSystem([&](EngineSystem& system) { system.OnObjectDestroyed(*object); });
  }
  // Must come before anything is freed, since it reads the destroyed flag through the plain
  // pointers in the lists.
  ForgetComponents(gone);

  // Components removed on their own leave their object.
  for (Component* c : loose) {
    // This erase frees the component, which is why the lists had to forget it first.
    auto& list = c->gameObject().components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
  }
  // A sorted copy allows quick membership tests, while doomed itself keeps its parent-first order.
  std::vector<Object*> doomedSorted = doomed;
  std::sort(doomedSorted.begin(), doomedSorted.end());
  auto isDoomed = [&doomedSorted](Object* o) {
    return std::binary_search(doomedSorted.begin(), doomedSorted.end(), o);
  };
  for (Object* root : roots) {
    Transform* parent = root->transform().parent();
    // Only a surviving parent needs its child list mended; links inside the doomed trees disappear
    // with them.
    if (parent != nullptr && !isDoomed(&parent->gameObject())) {
      auto& siblings = parent->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform()), siblings.end());
    }
  }
  // An object destroyed while its construction is still open must not be woken when that
  // construction ends.
  std::erase_if(constructionObjects, isDoomed);
  for (Object* object : doomed) Tagged(*object, false);
  ReleaseObjects(doomed);
}

void Engine::State::ReleaseObjects(const std::vector<Object*>& doomed) {
  // The objects are moved here and destroyed when the function returns, after the list has been
  // put in order, so no destructor runs while the list is being edited.
  std::vector<std::unique_ptr<Object>> released;
  released.reserve(doomed.size());
  for (Object* object : doomed) {
    auto at = std::lower_bound(objects.begin(), objects.end(), object->id_,
                               [](const ObjectSlot& slot, uint64_t id) { return slot.id < id; });
    if (at == objects.end() || at->object.get() != object) continue;
    released.push_back(std::move(at->object));
    ++objectHoles;
  }
  // Closing the holes shifts the whole list, so it waits until they are a good part of it.
  if (objectHoles * 4 > objects.size()) {
    // With 100 slots this happens at 26 holes, not at 25. Until then an empty slot keeps its id,
    // so the binary search still works across the holes.
    std::erase_if(objects, [](const ObjectSlot& slot) { return !slot.object; });
    objectHoles = 0;
  }
}

// Removes torn-down components, and whatever they own, from the update passes, type lists, start
// and destroy queues, scheduled calls, routines and scene handlers. A new list that holds
// component pointers has to be cleaned here too.
void Engine::State::ForgetComponents(const std::vector<Component*>& gone) {
  if (gone.empty()) return;
  // Every component torn down is in `gone`, and those of earlier batches have left every list, so
  // the flag tells membership without a set.
  auto isGone = [](const Component* c) { return c->destroyed_; };
  for (UpdatePass* pass : {&fixedUpdates, &updates, &lateUpdates}) std::erase_if(pass->members, isGone);
  for (auto& list : typeLists) {
    if (list) std::erase_if(list->members, [&](const TypeMember& m) { return isGone(m.component); });
  }
  startPending.erase(std::remove_if(startPending.begin(), startPending.end(), isGone), startPending.end());
  componentDestroyQueue.erase(std::remove_if(componentDestroyQueue.begin(), componentDestroyQueue.end(), isGone),
                              componentDestroyQueue.end());
  scheduled.erase(std::remove_if(scheduled.begin(), scheduled.end(), [&](const auto& s) { return isGone(s->owner); }),
                  scheduled.end());
  // Removing entries from the middle breaks the heap order that RunScheduledCalls depends on.
  std::make_heap(scheduled.begin(), scheduled.end(), CallLater{});
  routines.erase(std::remove_if(routines.begin(), routines.end(),
                                [&](const auto& r) {
                                  if (!isGone(r->owner)) return false;
                                  // A coroutine handle does not free its frame by itself, so the
                                  // frame is destroyed as its entry is dropped.
                                  r->handle.destroy();
                                  return true;
                                }),
                 routines.end());
  sceneHandlers.erase(std::remove_if(sceneHandlers.begin(), sceneHandlers.end(),
                                     [&](const State::SceneHandler& h) { return isGone(h.owner); }),
                      sceneHandlers.end());
}

void Engine::State::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroys.size();) {
    Object* object = delayedDestroys[i].object.get();
    // The object has already gone some other way, so only the entry is left to remove.
    if (object == nullptr) {
      delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
    } else if (delayedDestroys[i].due <= clock.time + kTimeSlack) {
      // Erased without advancing i, since the next entry has moved into this place.
      delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
      EngineInternals::RequestDestroy(engine, *object, 0);
    } else {
      ++i;
    }
  }
  // Removal steps may ask for more removals; those are done in the same frame.
  for (int round = 0; round < 16 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++round) {
    // Both queues are swapped out, so requests made by hooks collect in fresh ones for the next
    // round. After 16 rounds, whatever remains waits for the next frame, which keeps hooks that go
    // on asking for removals from holding up this one.
    std::vector<Object*> requested;
    requested.swap(destroyQueue);
    std::vector<Component*> loose;
    loose.swap(componentDestroyQueue);
    // A child whose ancestor is also going is removed with that ancestor.
    std::unordered_set<Object*> set(requested.begin(), requested.end());
    std::vector<Object*> roots;
    for (Object* o : requested) {
      bool underAnother = false;
      for (Transform* p = o->transform().parent(); p != nullptr; p = p->parent()) {
        // If a parent and its child were both requested, only the parent becomes a root;
        // CollectTree then brings in the child, whose hooks run once.
        if (set.count(&p->gameObject())) underAnother = true;
      }
      if (!underAnother) roots.push_back(o);
    }
    std::vector<Component*> looseAlive;
    for (Component* c : loose) {
      // A component whose object is going is removed along with it. One that still slips through,
      // on a descendant of a root, is found already destroyed by DestroyBatch.
      if (!set.count(&c->gameObject()) && !c->gameObject().destroyRequested_) looseAlive.push_back(c);
    }
    DestroyBatch(roots, looseAlive);
  }
}

// ----- scheduled calls ------------------------------------------------------------------------

void Engine::State::RunScheduledCalls() {
  // The front of the heap is the call due earliest, so the loop can stop at the first one that
  // lies in the future.
  while (!scheduled.empty() && scheduled.front()->due <= clock.time + kTimeSlack) {
    std::pop_heap(scheduled.begin(), scheduled.end(), CallLater{});
    std::unique_ptr<ScheduledCall> call = std::move(scheduled.back());
    scheduled.pop_back();
    // Cancelling only sets a flag; the entry stays in the heap until it comes due and is dropped
    // here.
    if (call->cancelled || call->owner->destroyed_ || call->owner->gameObject().destroyRequested_) continue;
    // A negative rate marks a call that runs once.
    if (call->rate < 0) {
      call->call();  // off the list for good: nothing else can free it while it runs
      continue;
    }
    // A repeating call is listed again before it runs, so that one which cancels itself stays
    // cancelled; it runs from a copy, since a scene load in it may free the listed one.
    ScheduledCall* current = call.get();
    // The next time counts from the last due time, not from now, so delays do not add up. With
    // rate 0.5 and due 2.0, a clock at 3.1 runs the call for 2.0, 2.5 and 3.0 and leaves it due at
    // 3.5. The minimum step lets the loop end even at rate 0.
    current->due += std::max(call->rate, 1e-4);
    scheduled.push_back(std::move(call));
    std::push_heap(scheduled.begin(), scheduled.end(), CallLater{});
    auto fn = current->call;
    fn();
  }
}

// ----- routines -------------------------------------------------------------------------------

void Engine::State::ResumeRoutine(RoutineState& routine) {
  // The old wait is cleared first, so what RunRoutines reads on the next pass was set by this run
  // of the body.
  routine.handle.promise().wait = {};
  routine.handle.resume();
  if (routine.handle.done() || *routine.handle.promise().done) {
    // Only marked here; RunRoutines frees the frame after its pass, so that positions in the list
    // hold during the walk.
    routine.finished = true;
    return;
  }
  // Children requested by the body start once it has suspended, under the same owner. They are
  // moved out first because starting them may add to the routine list; the state itself is held by
  // pointer and does not move.
  std::vector<Routine> children;
  children.swap(routine.handle.promise().pendingChildren);
  for (Routine& child : children) EngineInternals::StartRoutine(engine, *routine.owner, std::move(child));
}

void Engine::State::RunRoutines() {
  size_t count = routines.size();  // routines started now first run on the next frame's pass
  // The second bound is needed because a resumed routine may load a scene, which removes entries
  // from the list.
  for (size_t i = 0; i < count && i < routines.size(); ++i) {
    RoutineState& state = *routines[i];
    if (state.finished || state.owner->destroyed_) continue;
    const Routine::Wait& wait = state.handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case Routine::Wait::Kind::None:
        ready = true;
        break;
      case Routine::Wait::Kind::GameTime:
        ready = clock.time + kTimeSlack >= wait.until;
        break;
      case Routine::Wait::Kind::RealTime:
        ready = clock.unscaledTime + kTimeSlack >= wait.until;
        break;
      case Routine::Wait::Kind::Frame:
        ready = clock.frameCount >= wait.frame;
        break;
      case Routine::Wait::Kind::Condition:
      case Routine::Wait::Kind::Child:
        // Waiting for a child routine is also expressed as a condition, polled once per frame.
        ready = wait.condition();
        break;
    }
    if (ready) ResumeRoutine(*routines[i]);
  }
  routines.erase(std::remove_if(routines.begin(), routines.end(),
                                [](const auto& r) {
                                  if (!r->finished) return false;
                                  r->handle.destroy();
                                  return true;
                                }),
                 routines.end());
}

// ----- frame ----------------------------------------------------------------------------------

void Engine::Step(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) RunFrame(frameSeconds);
}

// Counts game time, not real time: at time scale 0.5, one second in frames of 0.1 s takes 20
// frames. When paused, one second in frames of 0.25 s runs 4 + 2 = 6 frames and then returns.
// Frame lengths above the clamp in RunFrame advance only by the clamped amount.
void Engine::Advance(float seconds, float frameSeconds) {
  // The slack keeps rounding in the summed time from causing one frame too many.
  double until = state_->clock.time + seconds - kTimeSlack;
  // While paused game time never moves; step the equivalent number of frames instead of hanging.
  int64_t guard = static_cast<int64_t>(seconds / frameSeconds) + 2;
  while (state_->clock.time < until && (state_->clock.timeScale > 0 || guard-- > 0)) RunFrame(frameSeconds);
}

void Engine::RunFrame(float realSeconds) {
  // A frame reported as 2 s advances the clock by a third of a second, and a negative one by
  // nothing.
  double real = std::clamp(static_cast<double>(realSeconds), 0.0, kMaxFrameDelta);
  state_->clock.frameCount++;
  state_->clock.unscaledDeltaTime = real;
  state_->clock.unscaledTime += real;
  state_->clock.deltaTime = real * state_->clock.timeScale;
  state_->clock.time += state_->clock.deltaTime;

  InputFeed::BeginFrame();
  state_->EachSystem([&](EngineSystem& system) { system.OnInput(); });
  // Start steps run before the fixed steps so that new components can take part in them, and again
  // afterwards so that those created meanwhile are started before their first update.
  state_->RunStartSteps();
  state_->RunFixedSteps();
  state_->RunStartSteps();
  state_->RunUpdates(state_->updates);
  state_->RunScheduledCalls();
  state_->RunRoutines();
  state_->RunUpdates(state_->lateUpdates);
  state_->EachSystem([&](EngineSystem& system) { system.OnTweens(); });
  state_->EachSystem([&](EngineSystem& system) { system.OnDraw(); });
  state_->FinishFrame();
}

void Engine::State::RunStartSteps() {
  // Start steps may create components that need starting too; they wait for the next pass. The two
  // lists trade places, keeping what they hold in store.
  if (startPending.empty() || !startMayBeDue) return;
  // Lowered before the walk, so that a component added by a Start hook can raise it again for the
  // next pass.
  startMayBeDue = false;
  std::vector<Component*>& pending = startWalk;
  pending.swap(startPending);
  startPending.clear();
  for (Component* c : pending) {
    if (c->started_ || c->destroyed_) continue;
    if (!c->running()) {
      // Goes back without raising the flag, so a list of only sleeping components costs nothing
      // per frame until the flag is set again.
      startPending.push_back(c);
      continue;
    }
    c->started_ = true;
    c->Start();
  }
}

void Engine::State::RunFixedSteps() {
  clock.fixedAccumulator += clock.deltaTime;
  const double step = Time::fixedDeltaTime();
  // With a step of 0.02 s and a frame of 0.05 s this runs twice and carries 0.01 s over to the
  // next frame. While paused nothing accumulates, so no step runs.
  while (clock.fixedAccumulator + kTimeSlack >= step) {
    clock.fixedAccumulator -= step;
    clock.fixedTime += step;
    // While this is set, Time::deltaTime() and Time::time() report the fixed step and fixed time,
    // so the same component code works in both kinds of update.
    clock.inFixedStep = true;
    RunUpdates(fixedUpdates);
    EachSystem([&](EngineSystem& system) { system.OnFixedStep(static_cast<float>(step)); });
    clock.inFixedStep = false;
  }
}

void Engine::State::RunUpdates(UpdatePass& pass) {
  // Only enabled components of active objects take part, in creation order. The pass walks a copy
  // (kept on one reusable stack): components added during it have not started and are skipped;
  // removals wait for frame end. Those whose step turned out to be the empty default leave the list.
  const size_t base = passWalk.size();
  passWalk.insert(passWalk.end(), pass.members.begin(), pass.members.end());
  const size_t end = passWalk.size();
  bool anyIdle = false;
  for (size_t i = base; i < end; ++i) {
    Component* c = passWalk[i];
    if (c->running() && c->started_ && !c->isIdle(pass.idleHook)) {
      (c->*pass.step)();
    }
    anyIdle = anyIdle || c->isIdle(pass.idleHook);
  }
  passWalk.resize(base);
  // The pass's own list is trimmed only after the walk, and the flag spares this scan on frames
  // where no component turned out idle.
  if (anyIdle) std::erase_if(pass.members, [&](const Component* c) { return c->isIdle(pass.idleHook); });
}

void Engine::State::FinishFrame() {
  // Removals come before scene loads, so a new scene's hooks do not meet objects already due to
  // go.
  ProcessDestroys();
  AdvanceAsyncLoads();
  if (pendingLoad && !pendingLoad->operation) {
    const SceneEntry* entry = pendingLoad->entry;
    // Cleared before loading, so that a LoadScene made while the new scene is being built stays
    // pending for the next frame.
    pendingLoad.reset();
    PerformSceneLoad(*entry);
  }
  EachSystem([&](EngineSystem& system) { system.OnFrameEnd(); });
  if (prefs) prefs->Commit();
  // Waits until the last system walk of the frame is over, since a walk may still be inside a
  // service that was removed.
  retiredServices.clear();
}

// ----- services -------------------------------------------------------------------------------

void Engine::RemoveService(std::type_index type) {
  // The extra reference matters when a system's own hook removes or replaces it: the object must
  // outlive that hook.
  if (auto found = state_->services.find(type); found != state_->services.end())
    state_->retiredServices.push_back(found->second);
  state_->systems.erase(
      std::remove_if(state_->systems.begin(), state_->systems.end(), [&](const auto& s) { return s.first == type; }),
      state_->systems.end());
  ++state_->systemsRevision;
  state_->serviceOrder.erase(std::remove(state_->serviceOrder.begin(), state_->serviceOrder.end(), type),
                             state_->serviceOrder.end());
  state_->ClearServiceSlot(type);
  state_->services.erase(type);
}

// The count is shared by every engine in the process, so a slot number handed out once can serve
// them all; each engine grows its own table to fit.
size_t Engine::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Engine::State::ClearServiceSlot(std::type_index type) {
  auto found = slotOfType.find(type);
  if (found != slotOfType.end() && found->second < engine.serviceSlots_.size())
    engine.serviceSlots_[found->second] = nullptr;
}

void Engine::SetPrefs(std::unique_ptr<PrefsStore> prefs) {
  // The outgoing store is written out before the assignment below frees it. A null argument leaves
  // PlayerPrefs bound to no store.
  if (state_->prefs) state_->prefs->Commit();
  state_->prefs = std::move(prefs);
  PlayerPrefs::Bind(state_->prefs.get());
}

// ----- scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, int buildIndex, SceneBuilder build) {
  for (auto& entry : state_->scenes) {
    if (entry->name == name) {
      // Registering a known name updates the entry in place, so a pending load that points to it
      // stays valid. Entries are held by pointer so that growth of the list does not move them
      // either.
      entry->buildIndex = buildIndex;
      entry->build = std::move(build);
      return;
    }
  }
  state_->scenes.push_back(std::make_unique<State::SceneEntry>(State::SceneEntry{name, buildIndex, std::move(build)}));
}

// A name takes precedence: the build index is compared only when the name is empty, and the first
// match wins.
const Engine::State::SceneEntry* Engine::State::FindScene(const SceneInfo& which) const {
  for (const auto& entry : scenes) {
    if (which.name.empty() ? entry->buildIndex == which.buildIndex : entry->name == which.name) return entry.get();
  }
  return nullptr;
}

// Only records the request, which FinishFrame carries out. A further request before then replaces
// this one; an unknown scene is logged and leaves any earlier request standing.
void Engine::LoadScene(const SceneInfo& which) {
  const State::SceneEntry* entry = state_->FindScene(which);
  if (entry == nullptr) {
    LogUnknownScene(which);
    return;
  }
  state_->pendingLoad = std::make_unique<State::PendingLoad>(State::PendingLoad{entry, nullptr});
}

// The result is not null even for an unknown scene, but that operation is not attached to any load
// and does not progress.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const SceneInfo& which) {
  auto operation = std::make_shared<AsyncOperation>();
  const State::SceneEntry* entry = state_->FindScene(which);
  if (entry == nullptr) {
    LogUnknownScene(which);
    return operation;
  }
  state_->pendingLoad = std::make_unique<State::PendingLoad>(State::PendingLoad{entry, operation});
  return operation;
}

void Engine::State::AdvanceAsyncLoads() {
  if (!pendingLoad || !pendingLoad->operation) return;
  // Progress climbs to 0.9 over a few frames, then the scene is put in place and the operation is done.
  AsyncOperation& operation = *pendingLoad->operation;
  // From 0 the progress reads 0.3, 0.6 and 0.9 on three successive frames, and the scene is loaded
  // on the fourth.
  if (operation.progress < 0.9f) {
    operation.progress = std::min(0.9f, operation.progress + 0.3f);
    return;
  }
  // Keeps the operation alive past the reset, which may drop the only other reference to it.
  auto done = pendingLoad->operation;
  const SceneEntry* entry = pendingLoad->entry;
  pendingLoad.reset();
  PerformSceneLoad(*entry);
  // Reported only after the scene is in place, so code polling isDone can use the new objects
  // straight away.
  done->progress = 1.0f;
  done->isDone = true;
}

// Replaces the scene within the call, so the caller's own object may be freed before it returns
// unless its root is kept alive. A pending load is left as it is.
void Engine::LoadSceneNow(const std::string& name) {
  const State::SceneEntry* entry = state_->FindScene({name, -1});
  if (entry == nullptr) {
    Log::Error("no scene \"" + name + "\" is registered");
    return;
  }
  state_->PerformSceneLoad(*entry);
}

void Engine::State::PerformSceneLoad(const SceneEntry& entry) {
  std::vector<Object*> leaving;
  EachObject([&](Object& object) {
    // The keep-alive flag counts only on a root; set on a child, it does not save that child from
    // going with its root.
    if (object.transform().parent() == nullptr && !object.keepAlive_) leaving.push_back(&object);
  });
  DestroyBatch(leaving, {});
  delayedDestroys.erase(std::remove_if(delayedDestroys.begin(), delayedDestroys.end(),
                                       [](const State::DelayedDestroy& d) { return !d.object; }),
                        delayedDestroys.end());
  // Set before the build, so that Awake hooks already see the new scene as the active one.
  activeScene = {entry.name, entry.buildIndex};
  engine.BeginConstruction();
  entry.build(engine);
  engine.EndConstruction();
  // Handlers run from a copy, since one of them may register another and so change the list.
  std::vector<State::SceneHandler> handlers = sceneHandlers;
  for (const State::SceneHandler& h : handlers) {
    if (!h.owner->destroyed_) h.handler(activeScene);
  }
}

// The handler lasts as long as its owner: ForgetComponents drops it when the component is torn
// down.
void Engine::AddSceneLoadedHandler(Component& owner, std::function<void(const SceneInfo&)> handler) {
  state_->sceneHandlers.push_back({&owner, std::move(handler)});
}

// ----- static facades -------------------------------------------------------------------------

void SceneManager::RegisterScene(const std::string& name, int buildIndex, SceneBuilder build) {
  Engine::Current().RegisterScene(name, buildIndex, std::move(build));
}
void SceneManager::LoadScene(const std::string& name) { Engine::Current().LoadScene({name, -1}); }
void SceneManager::LoadScene(int buildIndex) { Engine::Current().LoadScene({"", buildIndex}); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().LoadSceneAsync({name, -1});
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Engine::Current().LoadSceneAsync({"", buildIndex});
}
SceneInfo SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
void SceneManager::OnSceneLoaded(Component& owner, std::function<void(const SceneInfo&)> handler) {
  // Uses the owner's engine rather than the current one, which matters when two engines exist.
  owner.gameObject().engine().AddSceneLoadedHandler(owner, std::move(handler));
}

// Beside Time's readers, so that the few loads of a Time::deltaTime() need no further call.
const EngineClock& EngineInternals::clock(const Engine& engine) { return engine.state_->clock; }

namespace {
// Without an engine the time readers fall back to a default clock, so they can be called before
// one is created or after it is gone. Time::SetTimeScale has no such fallback.
const EngineClock& ClockOrZero() {
  static const EngineClock zero;
  Engine* engine = Engine::TryCurrent();
  return engine ? EngineInternals::clock(*engine) : zero;
}
}  // namespace

float Time::deltaTime() {
  const auto& c = ClockOrZero();
  return static_cast<float>(c.inFixedStep ? fixedDeltaTime() : c.deltaTime);
}
float Time::time() {
  const auto& c = ClockOrZero();
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::unscaledDeltaTime() { return static_cast<float>(ClockOrZero().unscaledDeltaTime); }
float Time::unscaledTime() { return static_cast<float>(ClockOrZero().unscaledTime); }
float Time::timeScale() { return static_cast<float>(ClockOrZero().timeScale); }
void Time::SetTimeScale(float scale) { EngineInternals::SetTimeScale(Engine::Current(), scale); }
float Time::fixedTime() { return static_cast<float>(ClockOrZero().fixedTime); }
int64_t Time::frameCount() { return ClockOrZero().frameCount; }

}  // namespace tf

namespace tf {
PrefsStore* Engine::prefs() const { return state_->prefs.get(); }
// Only sets a flag; whoever drives the frames has to poll quitRequested() and stop.
void Engine::RequestQuit() { state_->quitRequested = true; }
bool Engine::quitRequested() const { return state_->quitRequested; }
SceneInfo Engine::activeScene() const { return state_->activeScene; }

// An earlier service of the same type is removed first, and the new one goes to the end of both
// the installation and the system order. A null system means the service takes no part in the
// frame hooks.
void Engine::InstallService(std::type_index type, std::shared_ptr<void> service, EngineSystem* system, size_t slot) {
  RemoveService(type);
  if (system != nullptr) {
    state_->systems.emplace_back(type, system);
    ++state_->systemsRevision;
  }
  // Taken before the move below, which leaves the shared pointer empty.
  void* raw = service.get();
  state_->services[type] = std::move(service);
  state_->serviceOrder.push_back(type);
  if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
  serviceSlots_[slot] = raw;
  state_->slotOfType[type] = slot;
}
}  // namespace tf
