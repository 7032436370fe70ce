// Objects and components: the parts of the lifecycle that belong to one object.
#include "platform/engine.h"
#include "runtime/core/EngineInternals.h"

namespace tf {

// Handles the steps of the lifecycle that one object or component can decide from its own flags,
// then hands the rest to EngineInternals. Scheduled calls and coroutines are forwarded with the
// component as their owner, which is what later cancels and stops match on. A component reaches
// its engine through object_, so it has to be attached before it uses them. Create and Instantiate
// work on the current engine instead.
Object::Object(Engine& engine, std::string name, uint64_t id) : engine_(&engine), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

Object& Object::Create(const std::string& name, Transform* parent) {
  return Engine::Current().CreateObject(name, parent);
}

void Object::SetTag(std::string tag) {
  if (tag != tag_) EngineInternals::Retag(*engine_, *this, std::move(tag));
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  EngineInternals::OnActiveChanged(*engine_, *this);
}

void Object::DontDestroyOnLoad() {
  // Detaching first makes the object a root, so the flag sits at the top of its own tree.
  transform_.SetParent(nullptr);
  keepAlive_ = true;
}

void Object::AttachComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // Set before registration, which reads the object through gameObject() and may awake it. The
  // lookups are dropped before that too, so they cannot answer from before this component was
  // added.
  ref.object_ = this;
  components_.push_back(std::move(component));
  ForgetLookups();
  EngineInternals::RegisterComponent(*engine_, ref);
}

bool Object::ScanComponentsFor(Component::IdleHook hook) const {
  for (const auto& c : components_) {
    if (!c->isIdle(hook)) return true;
  }
  // Reached only if no component takes the hook, which includes an object with no components; the
  // bit remembers that answer.
  untakenHooks_ |= hook;
  return false;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the component is awake on an active object, only the flag changes and no hook runs.
  if (!awoken_ || destroyed_ || !object_->activeInHierarchy()) return;
  // enableCalled_ pairs each OnEnable with one OnDisable. It is set before the hook, so an
  // OnEnable that disables its own component still gets the matching OnDisable.
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    EngineInternals::NoteRunning(object_->engine(), *this, true);
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    EngineInternals::NoteRunning(object_->engine(), *this, false);
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::ScheduleMethod(MethodKey key, std::function<void()> call, float delay, float rate) {
  EngineInternals::Schedule(object_->engine(), *this, &key, std::move(call), delay, rate);
}
void Component::CancelMethod(const MethodKey& key) { EngineInternals::CancelScheduled(object_->engine(), *this, &key); }
bool Component::IsMethodScheduled(const MethodKey& key) const {
  return EngineInternals::IsScheduled(object_->engine(), *this, &key);
}
void Component::CancelInvoke() { EngineInternals::CancelScheduled(object_->engine(), *this, nullptr); }
bool Component::IsInvoking() const { return EngineInternals::IsScheduled(object_->engine(), *this, nullptr); }
void Component::InvokeAfter(float delay, std::function<void()> call) {
  // A rate below 0 means the call runs once.
  EngineInternals::Schedule(object_->engine(), *this, nullptr, std::move(call), delay, -1);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return EngineInternals::StartRoutine(object_->engine(), *this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { EngineInternals::StopRoutine(object_->engine(), *this, handle); }
void Component::StopAllCoroutines() { EngineInternals::StopRoutines(object_->engine(), *this); }

Object& Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation, Transform* parent) {
  Engine& engine = Engine::Current();
  engine.BeginConstruction();
  Object& root = objectTemplate.build();
  // Parenting comes before placement because the setters convert world values under the current
  // parent. With an unturned, unscaled parent at x = 10, position x = 12 is stored as local x = 2.
  // Keeping the old world pose would be wasted, as both values are overwritten.
  if (parent != nullptr) root.transform().SetParent(parent, false);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  engine.EndConstruction();
  return root;
}

void Destroy(Object& object, float delay) { EngineInternals::RequestDestroy(object.engine(), object, delay); }
void Destroy(Component& component) { EngineInternals::RequestDestroy(component.gameObject().engine(), component); }

}  // namespace tf
