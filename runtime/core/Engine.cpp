// The engine: owns the objects, runs the frame, schedules calls and routines, loads scenes.
#include "platform/engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "runtime/resources/ContentDirectory.h"

namespace tf {
namespace {
Engine* g_current = nullptr;

// Due times are compared with a little slack so that a call due at 2.0 s runs on the frame whose
// accumulated time reads 1.9999999 s.
constexpr double kTimeSlack = 1e-6;
// A frame that took longer than this (a debugger stop, a slow load) is clamped, as engines do.
constexpr double kMaxFrameDelta = 1.0 / 3.0;
}  // namespace

struct Engine::ScheduledCall {
  Component* owner;
  bool hasKey;
  MethodKey key;
  std::function<void()> call;
  double due;
  double rate;  // < 0: once
  uint64_t sequence;
  bool cancelled = false;
};

struct Engine::RoutineState {
  Component* owner;
  uint64_t id;
  std::coroutine_handle<Routine::promise_type> handle;
  bool finished = false;
};

struct Engine::SceneEntry {
  std::string name;
  int buildIndex;
  SceneBuilder build;
};

struct Engine::PendingLoad {
  const SceneEntry* entry;
  std::shared_ptr<AsyncOperation> operation;  // null for a plain load
};

namespace {
// Min-heap order on (due, sequence): earlier first, and calls due together run in scheduling order.
struct CallLater {
  template <class P>
  bool operator()(const P& a, const P& b) const {
    return a->due != b->due ? a->due > b->due : a->sequence > b->sequence;
  }
};

void LogUnknownScene(const SceneInfo& which) {
  Log::Error("no scene \"" + which.name + "\" (build index " + std::to_string(which.buildIndex) + ") is registered");
}
}  // namespace

Engine::Engine() {
  if (g_current != nullptr) Log::Warning("a second engine was created; the newest one is current");
  g_current = this;
}

Engine::~Engine() {
  destroyingAll_ = true;
  std::vector<Object*> roots;
  for (auto& object : objects_) {
    if (object->transform().parent() == nullptr) roots.push_back(object.get());
  }
  DestroyBatch(roots, {});
  routines_.clear();
  scheduled_.clear();
  systems_.clear();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    ClearServiceSlot(*it);
    services_.erase(*it);
  }
  serviceSlots_.clear();
  services_.clear();
  if (prefs_) {
    prefs_->Commit();
    PlayerPrefs::Bind(nullptr);
  }
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() { return *g_current; }
Engine* Engine::TryCurrent() { return g_current; }

void Engine::ResetProcessState() {
  Log::Clear();
  PlayerPrefs::ResetForTests();
  InputFeed::Reset();
  Device::Reset();
  Resources::SetRoot(DefaultContentDirectory());
  Camera::ResetScreenSize();
  Picture::ResetLimits();
}

// ----- objects --------------------------------------------------------------------------------

Object& Engine::CreateObject(const std::string& name, Transform* parent) {
  auto object = std::make_unique<Object>(*this, name, nextId_++);
  Object& ref = *object;
  if (parent != nullptr) {
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
  }
  ref.activeInHierarchy_ = parent == nullptr || parent->gameObject().activeInHierarchy_;
  if (constructionDepth_ > 0) {
    ref.awakePending_ = true;
    constructionObjects_.push_back(&ref);
  }
  objects_.push_back(std::move(object));
  Tagged(ref, true);
  return ref;
}

void Engine::Tagged(Object& object, bool listed) {
  std::vector<Object*>& list = tagged_[object.tag_];
  auto at =
      std::lower_bound(list.begin(), list.end(), object.id_, [](const Object* o, uint64_t id) { return o->id_ < id; });
  bool there = at != list.end() && *at == &object;
  if (listed && !there) list.insert(at, &object);
  if (!listed && there) list.erase(at);
}

void Engine::Retag(Object& object, std::string tag) {
  Tagged(object, false);
  object.tag_ = std::move(tag);
  Tagged(object, true);
}

void Engine::RegisterComponent(Component& component) {
  component.id_ = nextId_++;
  components_.push_back(&component);
  JoinTypeLists(component);
  Object& object = component.gameObject();
  if (object.activeInHierarchy_ && !object.awakePending_) AwakeObject(object);
}

void Engine::BeginConstruction() { ++constructionDepth_; }

void Engine::EndConstruction() {
  if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
  // Creation steps may build further objects; those join the list and are handled in this loop.
  std::vector<Object*> built;
  built.swap(constructionObjects_);
  for (Object* object : built) object->awakePending_ = false;
  for (Object* object : built) {
    if (!object->destroyRequested_ && object->activeInHierarchy_) AwakeObject(*object);
  }
}

void Engine::AwakeObject(Object& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (object.activeInHierarchy_ && c->enabled_ && !c->enableCalled_ && !c->destroyed_) {
      c->enableCalled_ = true;
      NoteRunning(*c, true);
      c->OnEnable();
    }
    if (!c->started_ && std::find(startPending_.begin(), startPending_.end(), c) == startPending_.end()) {
      startPending_.push_back(c);
    }
  }
}

void Engine::OnActiveChanged(Object& object) {
  Transform* parent = object.transform().parent();
  RefreshActive(object, parent == nullptr || parent->gameObject().activeInHierarchy_);
}

void Engine::RefreshActive(Object& object, bool parentActive) {
  bool nowActive = parentActive && object.activeSelf_;
  if (nowActive != object.activeInHierarchy_) {
    object.activeInHierarchy_ = nowActive;
    if (nowActive) {
      if (!object.awakePending_) AwakeObject(object);
    } else {
      for (auto& c : object.components_) {
        StopRoutines(*c);  // routines end when their object is switched off
        if (c->enableCalled_ && !c->destroyed_) {
          c->enableCalled_ = false;
          NoteRunning(*c, false);
          c->OnDisable();
        }
      }
    }
  }
  for (Transform* child : std::vector<Transform*>(object.transform().children())) {
    RefreshActive(child->gameObject(), object.activeInHierarchy_);
  }
}

const std::vector<Engine::TypeMember>& Engine::MembersOf(size_t slot, TypeCast cast) const {
  if (typeLists_.size() <= slot) typeLists_.resize(slot + 1);
  std::unique_ptr<TypeList>& list = typeLists_[slot];
  if (!list) {
    list = std::make_unique<TypeList>(TypeList{cast, {}});
    for (const auto& object : objects_) {
      for (const auto& c : object->components_) {
        if (void* as = cast(c.get())) list->members.push_back({c.get(), as});
      }
    }
  }
  return list->members;
}

void Engine::JoinTypeLists(Component& component) {
  for (auto& list : typeLists_) {
    if (!list) continue;
    void* as = list->cast(&component);
    if (as == nullptr) continue;
    // A component joins its object's run, after the components the object already had.
    auto& members = list->members;
    uint64_t object = component.gameObject().id();
    auto at = std::upper_bound(members.begin(), members.end(), object,
                               [](uint64_t id, const TypeMember& m) { return id < m.component->gameObject().id(); });
    members.insert(at, {&component, as});
  }
}

bool Engine::Findable(const Component& component, bool includeInactive) {
  const Object& object = component.gameObject();
  return !component.destroyed_ && !object.destroyRequested_ && (includeInactive || object.activeInHierarchy_);
}

Object* Engine::FindObject(const std::string& name, bool includeInactive) const {
  for (const auto& object : objects_) {
    if (object->destroyRequested_ || (!includeInactive && !object->activeInHierarchy_)) continue;
    if (object->name_ == name) return object.get();
  }
  return nullptr;
}

Object* Engine::FindWithTag(const std::string& tag) const {
  auto list = tagged_.find(tag);
  if (list == tagged_.end()) return nullptr;
  for (Object* object : list->second) {
    if (!object->destroyRequested_ && object->activeInHierarchy_) return object;
  }
  return nullptr;
}

std::vector<Object*> Engine::FindObjectsWithTag(const std::string& tag) const {
  std::vector<Object*> found;
  auto list = tagged_.find(tag);
  if (list == tagged_.end()) return found;
  for (Object* object : list->second) {
    if (!object->destroyRequested_ && object->activeInHierarchy_) found.push_back(object);
  }
  return found;
}

std::vector<Object*> Engine::AllObjects() const {
  std::vector<Object*> all;
  for (const auto& object : objects_) {
    if (!object->destroyRequested_) all.push_back(object.get());
  }
  return all;
}

// ----- removal --------------------------------------------------------------------------------

void Engine::RequestDestroy(Object& object, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<Object>(&object), clock_.time + delay});
    return;
  }
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  destroyQueue_.push_back(&object);
}

void Engine::RequestDestroy(Component& component) {
  if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &component) ==
      componentDestroyQueue_.end()) {
    componentDestroyQueue_.push_back(&component);
  }
}

void Engine::CollectTree(Object& object, std::vector<Object*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectTree(child->gameObject(), out);
}

void Engine::TearDownComponent(Component& component) {
  if (component.destroyed_) return;
  if (component.enableCalled_) {
    component.enableCalled_ = false;
    NoteRunning(component, false);
    component.OnDisable();
  }
  if (component.awoken_) component.OnDestroy();
  component.destroyed_ = true;
  EachSystem([&](EngineSystem& system) { system.OnComponentDestroyed(component); });
}

void Engine::DestroyBatch(std::vector<Object*> roots, std::vector<Component*> loose) {
  std::vector<Object*> doomed;
  for (Object* root : roots) CollectTree(*root, doomed);
  std::vector<Component*> gone;
  for (Object* object : doomed) {
    object->destroyRequested_ = true;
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
  ForgetComponents(gone);

  // Components removed on their own leave their object.
  for (Component* c : loose) {
    auto& list = c->gameObject().components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
  }
  std::unordered_set<Object*> doomedSet(doomed.begin(), doomed.end());
  for (Object* root : roots) {
    Transform* parent = root->transform().parent();
    if (parent != nullptr && !doomedSet.count(&parent->gameObject())) {
      auto& siblings = parent->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform()), siblings.end());
    }
  }
  auto isDoomed = [&doomedSet](Object* o) { return doomedSet.count(o) > 0; };
  constructionObjects_.erase(std::remove_if(constructionObjects_.begin(), constructionObjects_.end(), isDoomed),
                             constructionObjects_.end());
  for (Object* object : doomed) Tagged(*object, false);
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [&](const auto& o) { return isDoomed(o.get()); }),
                 objects_.end());
}

void Engine::ForgetComponents(const std::vector<Component*>& gone) {
  if (gone.empty()) return;
  std::unordered_set<Component*> set(gone.begin(), gone.end());
  auto isGone = [&set](Component* c) { return set.count(c) > 0; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), isGone), components_.end());
  running_.erase(std::remove_if(running_.begin(), running_.end(), isGone), running_.end());
  for (auto& list : typeLists_) {
    if (list) std::erase_if(list->members, [&](const TypeMember& m) { return isGone(m.component); });
  }
  startPending_.erase(std::remove_if(startPending_.begin(), startPending_.end(), isGone), startPending_.end());
  componentDestroyQueue_.erase(std::remove_if(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), isGone),
                               componentDestroyQueue_.end());
  scheduled_.erase(
      std::remove_if(scheduled_.begin(), scheduled_.end(), [&](const auto& s) { return isGone(s->owner); }),
      scheduled_.end());
  std::make_heap(scheduled_.begin(), scheduled_.end(), CallLater{});
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [&](const auto& r) {
                                   if (!isGone(r->owner)) return false;
                                   r->handle.destroy();
                                   return true;
                                 }),
                  routines_.end());
  sceneHandlers_.erase(std::remove_if(sceneHandlers_.begin(), sceneHandlers_.end(),
                                      [&](const SceneHandler& h) { return isGone(h.owner); }),
                       sceneHandlers_.end());
}

void Engine::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    Object* object = delayedDestroys_[i].object.get();
    if (object == nullptr) {
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else if (delayedDestroys_[i].due <= clock_.time + kTimeSlack) {
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      RequestDestroy(*object, 0);
    } else {
      ++i;
    }
  }
  // Removal steps may ask for more removals; those are done in the same frame.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    std::vector<Object*> objects;
    objects.swap(destroyQueue_);
    std::vector<Component*> loose;
    loose.swap(componentDestroyQueue_);
    // A child whose ancestor is also going is removed with that ancestor.
    std::unordered_set<Object*> set(objects.begin(), objects.end());
    std::vector<Object*> roots;
    for (Object* o : objects) {
      bool underAnother = false;
      for (Transform* p = o->transform().parent(); p != nullptr; p = p->parent()) {
        if (set.count(&p->gameObject())) underAnother = true;
      }
      if (!underAnother) roots.push_back(o);
    }
    std::vector<Component*> looseAlive;
    for (Component* c : loose) {
      if (!set.count(&c->gameObject()) && !c->gameObject().destroyRequested_) looseAlive.push_back(c);
    }
    DestroyBatch(roots, looseAlive);
  }
}

// ----- scheduled calls ------------------------------------------------------------------------

void Engine::Schedule(Component& owner, const MethodKey* key, std::function<void()> call, float delay, float rate) {
  auto entry =
      std::make_unique<ScheduledCall>(ScheduledCall{&owner, key != nullptr, key ? *key : MethodKey{}, std::move(call),
                                                    clock_.time + std::max(0.0f, delay), rate, nextSequence_++});
  scheduled_.push_back(std::move(entry));
  std::push_heap(scheduled_.begin(), scheduled_.end(), CallLater{});
}

void Engine::CancelScheduled(const Component& owner, const MethodKey* key) {
  for (auto& s : scheduled_) {
    if (s->owner == &owner && (key == nullptr || (s->hasKey && s->key == *key))) s->cancelled = true;
  }
}

bool Engine::IsScheduled(const Component& owner, const MethodKey* key) const {
  for (const auto& s : scheduled_) {
    if (!s->cancelled && s->owner == &owner && (key == nullptr || (s->hasKey && s->key == *key))) return true;
  }
  return false;
}

void Engine::RunScheduledCalls() {
  while (!scheduled_.empty() && scheduled_.front()->due <= clock_.time + kTimeSlack) {
    std::pop_heap(scheduled_.begin(), scheduled_.end(), CallLater{});
    std::unique_ptr<ScheduledCall> call = std::move(scheduled_.back());
    scheduled_.pop_back();
    if (call->cancelled || call->owner->destroyed_ || call->owner->gameObject().destroyRequested_) continue;
    // The call runs while it is off the list, so a repeating call that cancels itself stays cancelled.
    ScheduledCall* running = call.get();
    if (call->rate >= 0) {
      running->due += std::max(call->rate, 1e-4);
      scheduled_.push_back(std::move(call));
      std::push_heap(scheduled_.begin(), scheduled_.end(), CallLater{});
    }
    auto fn = running->call;  // copied: the call may reschedule or cancel and reorder the heap
    fn();
  }
}

// ----- routines -------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto state = std::make_unique<RoutineState>(RoutineState{&owner, nextId_++, routine.Release()});
  RoutineState& ref = *state;
  routines_.push_back(std::move(state));
  if (!owner.gameObject().activeInHierarchy_) {
    Log::Warning("a routine cannot start on \"" + owner.name() + "\" because the object is inactive");
    ref.finished = true;
    return {};
  }
  ResumeRoutine(ref);
  return {ref.id};
}

void Engine::ResumeRoutine(RoutineState& state) {
  state.handle.promise().wait = {};
  state.handle.resume();
  if (state.handle.done() || *state.handle.promise().done) {
    state.finished = true;
    return;
  }
  std::vector<Routine> children;
  children.swap(state.handle.promise().pendingChildren);
  for (Routine& child : children) StartRoutine(*state.owner, std::move(child));
}

void Engine::StopRoutine(const Component& owner, RoutineHandle handle) {
  for (auto& r : routines_) {
    if (r->owner == &owner && r->id == handle.id) r->finished = true;
  }
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& r : routines_) {
    if (r->owner == &owner) r->finished = true;
  }
}

void Engine::RunRoutines() {
  size_t count = routines_.size();  // routines started now first run on the next frame's pass
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    RoutineState& state = *routines_[i];
    if (state.finished || state.owner->destroyed_) continue;
    const Routine::Wait& wait = state.handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case Routine::Wait::Kind::None:
        ready = true;
        break;
      case Routine::Wait::Kind::GameTime:
        ready = clock_.time + kTimeSlack >= wait.until;
        break;
      case Routine::Wait::Kind::RealTime:
        ready = clock_.unscaledTime + kTimeSlack >= wait.until;
        break;
      case Routine::Wait::Kind::Frame:
        ready = clock_.frameCount >= wait.frame;
        break;
      case Routine::Wait::Kind::Condition:
      case Routine::Wait::Kind::Child:
        ready = wait.condition();
        break;
    }
    if (ready) ResumeRoutine(*routines_[i]);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& r) {
                                   if (!r->finished) return false;
                                   r->handle.destroy();
                                   return true;
                                 }),
                  routines_.end());
}

// ----- frame ----------------------------------------------------------------------------------

void Engine::Step(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) RunFrame(frameSeconds);
}

void Engine::Advance(float seconds, float frameSeconds) {
  double until = clock_.time + seconds - kTimeSlack;
  // While paused game time never moves; step the equivalent number of frames instead of hanging.
  int64_t guard = static_cast<int64_t>(seconds / frameSeconds) + 2;
  while (clock_.time < until && (clock_.timeScale > 0 || guard-- > 0)) RunFrame(frameSeconds);
}

void Engine::RunFrame(float realSeconds) {
  double real = std::clamp(static_cast<double>(realSeconds), 0.0, kMaxFrameDelta);
  clock_.frameCount++;
  clock_.unscaledDeltaTime = real;
  clock_.unscaledTime += real;
  clock_.deltaTime = real * clock_.timeScale;
  clock_.time += clock_.deltaTime;

  InputFeed::BeginFrame();
  EachSystem([&](EngineSystem& system) { system.OnInput(); });
  RunStartSteps();
  RunFixedSteps();
  RunStartSteps();
  RunUpdates(&Component::Update, Component::kIdleUpdate);
  RunScheduledCalls();
  RunRoutines();
  RunUpdates(&Component::LateUpdate, Component::kIdleLateUpdate);
  EachSystem([&](EngineSystem& system) { system.OnTweens(); });
  EachSystem([&](EngineSystem& system) { system.OnDraw(); });
  FinishFrame();
}

void Engine::RunStartSteps() {
  // Start steps may create components that need starting too; they wait for the next pass. The two
  // lists trade places, keeping what they hold in store.
  if (startPending_.empty()) return;
  std::vector<Component*>& pending = startWalk_;
  pending.swap(startPending_);
  startPending_.clear();
  for (Component* c : pending) {
    if (c->started_ || c->destroyed_) continue;
    if (!c->isActiveAndEnabled()) {
      startPending_.push_back(c);
      continue;
    }
    c->started_ = true;
    c->Start();
  }
}

void Engine::RunFixedSteps() {
  clock_.fixedAccumulator += clock_.deltaTime;
  const double step = Time::fixedDeltaTime();
  while (clock_.fixedAccumulator + kTimeSlack >= step) {
    clock_.fixedAccumulator -= step;
    clock_.fixedTime += step;
    clock_.inFixedStep = true;
    RunUpdates(&Component::FixedUpdate, Component::kIdleFixedUpdate);
    EachSystem([&](EngineSystem& system) { system.OnFixedStep(static_cast<float>(step)); });
    clock_.inFixedStep = false;
  }
}

void Engine::RunUpdates(void (Component::*step)(), Component::IdleHook idleHook) {
  // Only enabled components of active objects take part, in creation order, leaving out those whose
  // step turned out to be the empty default. The pass walks a copy (kept on one reusable stack):
  // components added during it have not started and are skipped; removals wait for frame end.
  const size_t base = passWalk_.size();
  passWalk_.insert(passWalk_.end(), running_.begin(), running_.end());
  const size_t end = passWalk_.size();
  for (size_t i = base; i < end; ++i) {
    Component* c = passWalk_[i];
    if (c->isIdle(idleHook)) continue;
    if (c->started_ && !c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy_) (c->*step)();
  }
  passWalk_.resize(base);
}

void Engine::NoteRunning(Component& component, bool running) {
  auto at = std::lower_bound(running_.begin(), running_.end(), component.id_,
                             [](const Component* c, uint64_t id) { return c->id_ < id; });
  bool listed = at != running_.end() && *at == &component;
  if (running && !listed) running_.insert(at, &component);
  if (!running && listed) running_.erase(at);
}

void Engine::FinishFrame() {
  ProcessDestroys();
  AdvanceAsyncLoads();
  if (pendingLoad_ && !pendingLoad_->operation) {
    const SceneEntry* entry = pendingLoad_->entry;
    pendingLoad_.reset();
    PerformSceneLoad(*entry);
  }
  EachSystem([&](EngineSystem& system) { system.OnFrameEnd(); });
  if (prefs_) prefs_->Commit();
  retiredServices_.clear();
}

// ----- services -------------------------------------------------------------------------------

// Systems may add or replace services from inside their hooks: walk a snapshot, skip any that left
// meanwhile, and keep removed services alive until the frame is over.
// The snapshots share one stack of entries (a hook may walk the systems again), so that the walks
// of a running frame allocate nothing.
void Engine::EachSystem(const std::function<void(EngineSystem&)>& hook) {
  const size_t base = systemWalk_.size();
  systemWalk_.insert(systemWalk_.end(), systems_.begin(), systems_.end());
  const size_t end = systemWalk_.size();
  for (size_t i = base; i < end; ++i) {
    auto entry = systemWalk_[i];
    if (std::find(systems_.begin(), systems_.end(), entry) != systems_.end()) hook(*entry.second);
  }
  systemWalk_.erase(systemWalk_.begin() + static_cast<long>(base), systemWalk_.end());
}

void Engine::RemoveService(std::type_index type) {
  if (auto found = services_.find(type); found != services_.end()) retiredServices_.push_back(found->second);
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [&](const auto& s) { return s.first == type; }),
                 systems_.end());
  serviceOrder_.erase(std::remove(serviceOrder_.begin(), serviceOrder_.end(), type), serviceOrder_.end());
  ClearServiceSlot(type);
  services_.erase(type);
}

size_t Engine::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Engine::ClearServiceSlot(std::type_index type) {
  auto found = slotOfType_.find(type);
  if (found != slotOfType_.end() && found->second < serviceSlots_.size()) serviceSlots_[found->second] = nullptr;
}

void Engine::SetPrefs(std::unique_ptr<PrefsStore> prefs) {
  if (prefs_) prefs_->Commit();
  prefs_ = std::move(prefs);
  PlayerPrefs::Bind(prefs_.get());
}

// ----- scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, int buildIndex, SceneBuilder build) {
  for (auto& entry : scenes_) {
    if (entry->name == name) {
      entry->buildIndex = buildIndex;
      entry->build = std::move(build);
      return;
    }
  }
  scenes_.push_back(std::make_unique<SceneEntry>(SceneEntry{name, buildIndex, std::move(build)}));
}

const Engine::SceneEntry* Engine::FindScene(const SceneInfo& which) const {
  for (const auto& entry : scenes_) {
    if (which.name.empty() ? entry->buildIndex == which.buildIndex : entry->name == which.name) return entry.get();
  }
  return nullptr;
}

void Engine::LoadScene(const SceneInfo& which) {
  const SceneEntry* entry = FindScene(which);
  if (entry == nullptr) {
    LogUnknownScene(which);
    return;
  }
  pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{entry, nullptr});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const SceneInfo& which) {
  auto operation = std::make_shared<AsyncOperation>();
  const SceneEntry* entry = FindScene(which);
  if (entry == nullptr) {
    LogUnknownScene(which);
    return operation;
  }
  pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{entry, operation});
  return operation;
}

void Engine::AdvanceAsyncLoads() {
  if (!pendingLoad_ || !pendingLoad_->operation) return;
  // Progress climbs to 0.9 over a few frames, then the scene is put in place and the operation is done.
  AsyncOperation& operation = *pendingLoad_->operation;
  if (operation.progress < 0.9f) {
    operation.progress = std::min(0.9f, operation.progress + 0.3f);
    return;
  }
  auto done = pendingLoad_->operation;
  const SceneEntry* entry = pendingLoad_->entry;
  pendingLoad_.reset();
  PerformSceneLoad(*entry);
  done->progress = 1.0f;
  done->isDone = true;
}

void Engine::LoadSceneNow(const std::string& name) {
  const SceneEntry* entry = FindScene({name, -1});
  if (entry == nullptr) {
    Log::Error("no scene \"" + name + "\" is registered");
    return;
  }
  PerformSceneLoad(*entry);
}

void Engine::PerformSceneLoad(const SceneEntry& entry) {
  std::vector<Object*> leaving;
  for (auto& object : objects_) {
    if (object->transform().parent() == nullptr && !object->keepAlive_) leaving.push_back(object.get());
  }
  DestroyBatch(leaving, {});
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return !d.object; }),
                         delayedDestroys_.end());
  activeScene_ = {entry.name, entry.buildIndex};
  BeginConstruction();
  entry.build(*this);
  EndConstruction();
  std::vector<SceneHandler> handlers = sceneHandlers_;
  for (const SceneHandler& h : handlers) {
    if (!h.owner->destroyed_) h.handler(activeScene_);
  }
}

void Engine::AddSceneLoadedHandler(Component& owner, std::function<void(const SceneInfo&)> handler) {
  sceneHandlers_.push_back({&owner, std::move(handler)});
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
  owner.gameObject().engine().AddSceneLoadedHandler(owner, std::move(handler));
}

namespace {
const Engine::Clock& ClockOrZero() {
  static const Engine::Clock zero;
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->clock() : zero;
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
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::fixedTime() { return static_cast<float>(ClockOrZero().fixedTime); }
int64_t Time::frameCount() { return ClockOrZero().frameCount; }

}  // namespace tf
