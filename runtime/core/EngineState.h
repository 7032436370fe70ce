#pragma once
// The engine's own bookkeeping and the passes of its frame, kept out of platform/engine.h so that
// game code sees only the facilities it is written against. Engine.cpp and EngineInternals.cpp
// read it.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "runtime/core/EngineInternals.h"

namespace tf {

// Min-heap order on (due, sequence): earlier first, and calls due together run in scheduling order.
struct CallLater {
  template <class P>
  bool operator()(const P& a, const P& b) const {
    return a->due != b->due ? a->due > b->due : a->sequence > b->sequence;
  }
};

struct Engine::TypeList {
  TypeCast cast;
  std::vector<TypeMember> members;
  // Per class of component (Component::kind_), whether it is of the list's type: the cast is
  // asked once per class rather than once per component.
  enum Verdict : int8_t { kUnknown, kIsOne, kIsNot };
  std::vector<Verdict> verdicts;
  void* As(Component& component);
};

struct Engine::State {
  explicit State(Engine& owner) : engine(owner) {}

  struct ScheduledCall {
    Component* owner;
    bool hasKey;
    MethodKey key;
    std::function<void()> call;
    double due;
    double rate;  // < 0: once
    uint64_t sequence;
    bool cancelled = false;
  };
  struct RoutineState {
    Component* owner;
    uint64_t id;
    std::coroutine_handle<Routine::promise_type> handle;
    bool finished = false;
  };
  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder build;
  };
  struct PendingLoad {
    const SceneEntry* entry;
    std::shared_ptr<AsyncOperation> operation;  // null for a plain load
  };
  struct SceneHandler {
    Component* owner;
    std::function<void(const SceneInfo&)> handler;
  };
  struct DelayedDestroy {
    Ref<Object> object;
    double due;
  };

  // The frame's passes, in the order the frame runs them.
  void RunStartSteps();
  void RunFixedSteps();
  // The frame's three passes, each over its own list of the running components that may implement
  // it: a component leaves a pass's list once its step there turns out to be the empty default.
  struct UpdatePass {
    void (Component::*step)();
    Component::IdleHook idleHook;
    std::vector<Component*> members;  // by id (creation order)
  };
  void RunUpdates(UpdatePass& pass);
  void RunScheduledCalls();
  void RunRoutines();
  void FinishFrame();

  void AwakeObject(Object& object);
  void RefreshActive(Object& object, bool parentActive);
  void ResumeRoutine(RoutineState& routine);
  void JoinTypeLists(Component& component);
  // Keeps the object in (or out of) the list of its tag. Untagged objects, nearly all of them, are
  // listed nowhere: a look-up of that tag scans the objects instead.
  void Tagged(Object& object, bool listed);
  static bool Untagged(const Object& object);

  void ProcessDestroys();
  void DestroyBatch(std::vector<Object*> roots, std::vector<Component*> loose);
  void CollectTree(Object& object, std::vector<Object*>& out);
  void TearDownComponent(Component& component);
  void ForgetComponents(const std::vector<Component*>& gone);

  const SceneEntry* FindScene(const SceneInfo& which) const;
  void PerformSceneLoad(const SceneEntry& entry);
  void AdvanceAsyncLoads();

  template <class Hook>
  void EachSystem(Hook&& hook);
  void ClearServiceSlot(std::type_index type);

  Engine& engine;
  EngineClock clock;
  uint64_t nextId = 1;
  // Every object in creation order (so by id). A removed object leaves a hole that the next
  // compaction closes, so that a removal costs no shift of the whole list.
  struct ObjectSlot {
    uint64_t id;
    std::unique_ptr<Object> object;  // null once removed
  };
  std::vector<ObjectSlot> objects;
  size_t objectHoles = 0;
  template <class F>
  void EachObject(F&& visit) const {
    for (const ObjectSlot& slot : objects) {
      if (slot.object) visit(*slot.object);
    }
  }
  void ReleaseObjects(const std::vector<Object*>& doomed);
  UpdatePass fixedUpdates{&Component::FixedUpdate, Component::kIdleFixedUpdate, {}};
  UpdatePass updates{&Component::Update, Component::kIdleUpdate, {}};
  UpdatePass lateUpdates{&Component::LateUpdate, Component::kIdleLateUpdate, {}};
  std::vector<Component*> passWalk;
  std::vector<Component*> startPending;
  // Set when a component joins the pending ones or starts running: until then none of them can
  // start, and a start pass would only put them back as they were.
  bool startMayBeDue = false;
  std::vector<Component*> startWalk;
  std::vector<Object*> constructionObjects;
  int constructionDepth = 0;
  std::vector<Object*> destroyQueue;
  std::vector<Component*> componentDestroyQueue;
  std::vector<std::unique_ptr<ScheduledCall>> scheduled;
  std::vector<std::unique_ptr<RoutineState>> routines;
  std::vector<std::unique_ptr<SceneEntry>> scenes;
  std::unique_ptr<PendingLoad> pendingLoad;
  SceneInfo activeScene;
  std::vector<SceneHandler> sceneHandlers;
  std::vector<DelayedDestroy> delayedDestroys;
  uint64_t nextSequence = 1;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services;
  std::unordered_map<std::type_index, size_t> slotOfType;  // for removal by type
  std::vector<std::unique_ptr<TypeList>> typeLists;        // by ServiceSlot<TypeListTag<T>>()
  // Keyed by the class's type_info object rather than its name, which costs no hashing of the name;
  // should a class have two such objects, it gets two numbers, which only costs a second cast.
  std::unordered_map<const std::type_info*, uint32_t> kindOfClass;
  uint32_t KindOf(const std::type_info& componentClass);
  // The objects of each tag, in creation order, so that a tag look-up reads only its own.
  std::unordered_map<std::string, std::vector<Object*>> tagged;
  std::vector<std::type_index> serviceOrder;
  std::vector<std::pair<std::type_index, EngineSystem*>> systems;
  uint64_t systemsRevision = 0;                        // moves whenever a system joins or leaves
  std::vector<std::shared_ptr<void>> retiredServices;  // removed this frame, freed at its end
  std::vector<std::pair<std::type_index, EngineSystem*>> systemWalk;
  std::unique_ptr<PrefsStore> prefs;
  bool quitRequested = false;
  bool destroyingAll = false;
};

}  // namespace tf
