#pragma once
// The engine facilities the game is written against: objects with transforms and components, their
// lifecycle, scenes, time, scheduled calls, suspended routines, templates and the log.
//
// Frame order: input -> fixed steps (0.02 s each, with their contact notifications) -> per-frame
// updates -> scheduled calls and routines that are due -> late updates -> tweens -> drawing ->
// removals, scene loads and the preferences commit.

#include <array>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace tf {

class Object;
class Component;
class Engine;
class Collider;
struct Collision;

// ---------------------------------------------------------------------------------------------
// Log

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine log: every line goes to an in-memory sink that tests and scenarios read, and to
// stdout when echo is on (the game binary turns it on).
class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  static const std::vector<LogLine>& Lines();
  static bool Contains(const std::string& fragment);
  static void SetEcho(bool echo);
  static void Clear();
};

// ---------------------------------------------------------------------------------------------
// Transform

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner), localStamp_(++changeClock_) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& gameObject() const { return *owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    NoteLocalChange();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    NoteLocalChange();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    NoteLocalChange();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World values are cached and worked out again only after this transform or an ancestor changed.
  Vector3 position() const { return World().position; }
  void SetPosition(Vector3 p);
  Quaternion rotation() const { return World().rotation; }
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const { return World().scale; }
  // Turns to a world rotation, then moves so that the point `offset` away from the origin along the
  // new axes (in world units) lies at `point`: a rigid body's pose about its centre of mass, set in
  // one change. The values come out as SetRotation followed by SetPosition would leave them.
  void SetRotationAbout(Quaternion rotation, Vector3 point, Vector3 offset);

  // Stamps from one clock shared by all transforms, for code that mirrors transforms elsewhere and
  // passes over the ones that did not change. The world stamp is new whenever the world pose may
  // have changed; the local stamp whenever this transform's own values or its parent changed, so
  // the newest local stamp along a chain tells whether the pose of its end relative to its start did.
  uint64_t worldStamp() const {
    World();
    return worldStamp_;
  }
  uint64_t localStamp() const { return localStamp_; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  // Turns towards a world rotation by at most maxDegrees.
  void RotateTowards(Quaternion target, float maxDegrees);

  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  // A descendant by a path of direct-child names, "A/B/C".
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

 private:
  friend class Engine;
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };
  const WorldPose& World() const {
    if (worldStale_) RefreshWorld();
    return world_;
  }
  void RefreshWorld() const;
  // The world pose under a parent's, by the one set of expressions every path uses, so that values match.
  static Quaternion RotationUnder(const WorldPose& above, Quaternion local);
  void ComposeWorld(const WorldPose& above, Quaternion worldRotation) const;
  // A stale transform's descendants are all stale too, so the walk stops at the first stale one.
  void MarkWorldStale();
  void NoteLocalChange() {
    localStamp_ = ++changeClock_;
    MarkWorldStale();
  }

  // Only ever counts up; stamps are compared for equality and order, never for their value.
  inline static uint64_t changeClock_ = 0;

  Object* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable WorldPose world_;
  mutable bool worldStale_ = true;
  uint64_t localStamp_;
  mutable uint64_t worldStamp_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Suspended routines (C++20 coroutines). A routine waits with co_await on one of the waits below.

struct WaitForSeconds {  // game seconds: held while the time scale is 0
  float seconds;
};
struct WaitForSecondsRealtime {  // real seconds: go on while paused
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  struct Wait {
    enum class Kind { None, GameTime, RealTime, Frame, Condition, Child } kind = Kind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> condition;
  };

  struct promise_type {
    Wait wait;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::vector<Routine> pendingChildren;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    // Waiting on another routine runs it as a child of the same component.
    std::suspend_always await_transform(Routine child);
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a started routine, to stop it.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// ---------------------------------------------------------------------------------------------
// Scheduled calls are cancelled by the method that was scheduled; this is that method's identity.

struct MethodKey {
  std::type_index type = typeid(void);
  std::array<unsigned char, 16> bytes{};
  bool operator==(const MethodKey& o) const { return type == o.type && bytes == o.bytes; }

  template <class T>
  static MethodKey Of(void (T::*method)()) {
    static_assert(sizeof(method) <= 16, "member function pointer too large");
    MethodKey key;
    key.type = typeid(T);
    std::memcpy(key.bytes.data(), &method, sizeof(method));
    return key;
  }
};

// ---------------------------------------------------------------------------------------------
// Component

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& gameObject() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Calls a method of this component after `delay` seconds of game time.
  template <class T>
  void Invoke(void (T::*method)(), float delay) {
    ScheduleMethod(
        MethodKey::Of(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1);
  }
  // Calls a method after `delay`, then every `rate` seconds of game time.
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delay, float rate) {
    ScheduleMethod(
        MethodKey::Of(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, rate);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelMethod(MethodKey::Of(method));
  }
  void CancelInvoke();  // every call of this component
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsMethodScheduled(MethodKey::Of(method));
  }
  bool IsInvoking() const;
  // A call with no method identity, for lambdas; it ends with the component like the others.
  void InvokeAfter(float delay, std::function<void()> call);

  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Lifecycle steps, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults of the per-step hooks and the physics notifications note that they ran, so that the
  // engine and the physics world need not call them on this component again.
  virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  virtual void Update() { idleHooks_ |= kIdleUpdate; }
  virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics notifications, delivered after each fixed step to the components of both objects.
  virtual void OnCollisionEnter(const Collision&) { idleHooks_ |= kIdleCollisionEnter; }
  virtual void OnCollisionStay(const Collision&) { idleHooks_ |= kIdleCollisionStay; }
  virtual void OnCollisionExit(const Collision&) { idleHooks_ |= kIdleCollisionExit; }
  virtual void OnTriggerEnter(Collider&) { idleHooks_ |= kIdleTriggerEnter; }
  virtual void OnTriggerExit(Collider&) { idleHooks_ |= kIdleTriggerExit; }

  enum IdleHook : uint16_t {
    kIdleFixedUpdate = 1,
    kIdleUpdate = 2,
    kIdleLateUpdate = 4,
    kIdleCollisionEnter = 8,
    kIdleCollisionStay = 16,
    kIdleCollisionExit = 32,
    kIdleTriggerEnter = 64,
    kIdleTriggerExit = 128,
  };
  // True once the hook's default ran, or from the start when the component's class plainly keeps
  // the default: the component does not implement it.
  bool isIdle(IdleHook hook) const { return (idleHooks_ & hook) != 0; }

  // The hooks a class keeps the defaults of, as far as its declarations show (a hook it hides from
  // view counts as implemented, and is found out the first time it runs).
  template <class T>
  static constexpr uint16_t DefaultHooksOf() {
    uint16_t hooks = 0;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
      hooks |= kIdleFixedUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
      hooks |= kIdleUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
      hooks |= kIdleLateUpdate;
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>; })
      hooks |= kIdleCollisionEnter;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>; })
      hooks |= kIdleCollisionStay;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>; })
      hooks |= kIdleCollisionExit;
    using TriggerHook = void (Component::*)(Collider&);
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>; })
      hooks |= kIdleTriggerEnter;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>; })
      hooks |= kIdleTriggerExit;
    return hooks;
  }

 private:
  friend class Engine;
  friend class EngineInternals;
  friend class Object;
  void ScheduleMethod(MethodKey key, std::function<void()> call, float delay, float rate);
  // Enabled, on an active object and not torn down: the engine keeps the flag as those change, so
  // its passes need not look at the object.
  bool running() const { return enableCalled_; }
  void CancelMethod(const MethodKey& key);
  bool IsMethodScheduled(const MethodKey& key) const;

  Object* object_ = nullptr;
  uint64_t id_ = 0;
  uint32_t kind_ = 0;  // the engine's number for the component's own class, for type look-ups
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool destroyed_ = false;
  uint16_t idleHooks_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Object

// Tells whether an object or component still exists; a Ref turns into null when its target is removed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target);  // NOLINT: implicit on purpose, fields are assigned from raw pointers
  T* get() const { return alive_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<void> alive_;
};

class Object {
 public:
  Object(Engine& engine, std::string name, uint64_t id);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  // A new object in the engine that is running; active, at the origin.
  static Object& Create(const std::string& name, Transform* parent = nullptr);

  Engine& engine() const { return *engine_; }
  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool isDestroyed() const { return destroyRequested_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;  // this object first, then its ancestors
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // this object first, depth first
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether a component here may implement the hook (see Component::isIdle). Asked for the same
  // object and hook step after step, so a "no" is kept until a component joins or is torn down: a
  // hook found idle never turns back, only a newcomer can take it.
  bool AnyComponentTakes(Component::IdleHook hook) const {
    return (untakenHooks_ & hook) == 0 && ScanComponentsFor(hook);
  }

  // Survives scene loads (a root object; its children come with it).
  void DontDestroyOnLoad();
  bool keepAlive() const { return keepAlive_; }

  std::weak_ptr<void> lifetime() const { return alive_; }

 private:
  friend class Engine;
  friend class EngineInternals;
  friend class Component;
  void AttachComponent(std::unique_ptr<Component> component);
  // Hot paths ask an object for the same component type every step, so each answer (null too) is
  // kept until a component joins the object or is torn down, the only things that change it.
  struct KnownLookup {
    const std::type_info* type;
    void* found;  // the answer, already cast to the type asked for
  };
  void ForgetLookups() {
    lookups_.clear();
    untakenHooks_ = 0;
  }
  bool ScanComponentsFor(Component::IdleHook hook) const;

  Engine* engine_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set by the engine when the object joins the world
  bool destroyRequested_ = false;
  bool keepAlive_ = false;
  bool awakePending_ = false;
  mutable uint16_t untakenHooks_ = 0;  // hooks no component here takes, as far as learned
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<KnownLookup> lookups_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ---------------------------------------------------------------------------------------------
// Templates: a builder that makes a fresh object tree each time it is instantiated.

struct ObjectTemplate {
  std::string name;
  std::function<Object&()> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Makes an instance of the template at a world position and rotation; its creation steps run once
// the whole tree is built.
Object& Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                    Transform* parent = nullptr);
// Removes an object (and its children) or a component at the end of the frame, or after `delay`
// seconds of game time.
void Destroy(Object& object, float delay = 0);
void Destroy(Component& component);

// ---------------------------------------------------------------------------------------------
// Scenes

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

using SceneBuilder = std::function<void(Engine&)>;

// Progress of an asynchronous scene load, from 0 to 1.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
};

class SceneManager {
 public:
  static void RegisterScene(const std::string& name, int buildIndex, SceneBuilder build);
  // The load takes place at the end of the current frame.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static SceneInfo GetActiveScene();
  // Called after each scene load; the subscription ends with the owning component.
  static void OnSceneLoaded(Component& owner, std::function<void(const SceneInfo&)> handler);
};

// ---------------------------------------------------------------------------------------------
// Time

class Time {
 public:
  static float deltaTime();  // the fixed step inside fixed updates
  static float time();       // game time, stops while timeScale is 0
  static float unscaledDeltaTime();
  static float unscaledTime();  // real time since start-up
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime() { return 0.02f; }
  static float fixedTime();
  static int64_t frameCount();
};

// ---------------------------------------------------------------------------------------------
// Engine systems: facilities behind platform headers that take part in the frame (physics steps,
// tweens, drawing, input). The engine calls them at their points of the frame.

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnTweens() {}
  virtual void OnDraw() {}
  virtual void OnFrameEnd() {}
  virtual void OnObjectDestroyed(Object&) {}
  virtual void OnComponentDestroyed(Component&) {}
};

class PrefsStore;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running. Exactly one exists at a time.
  static Engine& Current();
  static Engine* TryCurrent();

  Object& CreateObject(const std::string& name, Transform* parent = nullptr);

  // Advances `frames` frames of `frameSeconds` real time each (headless runs and tests).
  void Step(int frames = 1, float frameSeconds = 1.0f / 60.0f);
  // Advances one frame in which `realSeconds` of real time passed.
  void RunFrame(float realSeconds);
  // Steps frames until `seconds` of game time have passed.
  void Advance(float seconds, float frameSeconds = 1.0f / 60.0f);

  // Objects created inside a construction scope run their creation steps when the outermost scope
  // ends, so a builder can set every field first.
  void BeginConstruction();
  void EndConstruction();

  // Lookups among the objects of the loaded scenes. Name, tag and type lookups see active objects
  // unless told otherwise.
  Object* FindObject(const std::string& name, bool includeInactive = false) const;
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // The same into a list the caller keeps, so that a look-up every frame allocates nothing.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) const;
  std::vector<Object*> AllObjects() const;

  // Services behind platform headers, one per type. A service that is an EngineSystem joins the frame.
  template <class T>
  T* Service() const {
    // A slot per type, so that a look-up in a ray or a step costs no hashing of the type's name.
    const size_t slot = ServiceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
  }
  template <class T>
  T& SetService(std::unique_ptr<T> service);
  void RemoveService(std::type_index type);

  // Binds the preferences store; its changes are committed at the end of every frame and at exit.
  void SetPrefs(std::unique_ptr<PrefsStore> prefs);
  PrefsStore* prefs() const;

  void RequestQuit();
  bool quitRequested() const;

  // Scene registry and loading (SceneManager forwards here).
  void RegisterScene(const std::string& name, int buildIndex, SceneBuilder build);
  void LoadScene(const SceneInfo& which);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const SceneInfo& which);
  // Loads at once, outside the frame (start-up, tests).
  void LoadSceneNow(const std::string& name);
  SceneInfo activeScene() const;
  void AddSceneLoadedHandler(Component& owner, std::function<void(const SceneInfo&)> handler);

 private:
  // The runtime's parts reach the engine's bookkeeping through EngineInternals (runtime/core).
  friend class EngineInternals;
  // Numbers the service types as they are first used; the same number in every engine.
  static size_t NextServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  // The rest of the engine's state, and the passes of its frame, live in runtime/; only the slots
  // stay here, for the inline Service<T>() that rays and steps call.
  struct State;
  std::unique_ptr<State> state_;
  std::vector<void*> serviceSlots_;  // by ServiceSlot<T>()
  void InstallService(std::type_index type, std::shared_ptr<void> service, EngineSystem* system, size_t slot);

  // Type look-ups read a list per type, made on the first look-up and kept as components come and
  // go, in the order of a scan (objects by creation, then their components).
  template <class T>
  struct TypeListTag {};
  struct TypeMember {
    Component* component;
    void* cast;  // the component as the list's type
  };
  using TypeCast = void* (*)(Component*);
  struct TypeList;
  template <class T>
  static void* CastTo(Component* component) {
    return dynamic_cast<T*>(component);
  }
  const std::vector<TypeMember>& MembersOf(size_t slot, TypeCast cast) const;
  static bool Findable(const Component& component, bool includeInactive);
};

// ---------------------------------------------------------------------------------------------
// Template definitions

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
  if (target == nullptr) return;
  if constexpr (std::is_base_of_v<Object, T>) {
    alive_ = target->lifetime();
  } else {
    alive_ = target->gameObject().lifetime();
  }
}

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  // Known at once, so that the passes never list the component for hooks it does not have.
  component->idleHooks_ |= Component::DefaultHooksOf<T>();
  T& ref = *component;
  AttachComponent(std::move(component));
  return ref;
}

template <class T>
T* Object::GetComponent() const {
  const std::type_info* type = &typeid(T);
  for (const KnownLookup& known : lookups_) {
    if (known.type == type) return static_cast<T*>(known.found);
  }
  T* found = nullptr;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      found = t;
      break;
    }
  }
  lookups_.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
  return found;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (auto* c = t->gameObject().template GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* c = GetComponent<T>()) return c;
  for (Transform* child : transform_.children()) {
    if (auto* c = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  for (Transform* child : transform_.children()) {
    auto more = child->gameObject().template GetComponentsInChildren<T>(includeInactive);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

// Inline: game code reads its transform many times a step.
inline Transform& Component::transform() const { return object_->transform(); }
inline const std::string& Component::name() const { return object_->name(); }
inline const std::string& Component::tag() const { return object_->tag(); }
inline bool Component::CompareTag(const std::string& tag) const { return object_->CompareTag(tag); }

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}

inline bool Engine::Findable(const Component& component, bool includeInactive) {
  const Object& object = component.gameObject();
  return !component.destroyed_ && !object.destroyRequested_ && (includeInactive || object.activeInHierarchy_);
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (const TypeMember& member : MembersOf(ServiceSlot<TypeListTag<T>>(), &CastTo<T>)) {
    if (Findable(*member.component, includeInactive)) return static_cast<T*>(member.cast);
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  FindObjectsOfType(found, includeInactive);
  return found;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& found, bool includeInactive) const {
  found.clear();
  const std::vector<TypeMember>& members = MembersOf(ServiceSlot<TypeListTag<T>>(), &CastTo<T>);
  found.reserve(members.size());  // one allocation rather than a doubling per few finds
  for (const TypeMember& member : members) {
    if (Findable(*member.component, includeInactive)) found.push_back(static_cast<T*>(member.cast));
  }
}

template <class T>
T& Engine::SetService(std::unique_ptr<T> service) {
  T& ref = *service;
  EngineSystem* system = nullptr;
  if constexpr (std::is_base_of_v<EngineSystem, T>) system = static_cast<EngineSystem*>(service.get());
  InstallService(typeid(T), std::shared_ptr<T>(std::move(service)), system, ServiceSlot<T>());
  return ref;
}

}  // namespace tf
