// The physics world on Bullet. Each rigid body is one Bullet body whose compound shape holds the solid
// colliders of its object tree; static solids and all triggers are collision objects of their own.
// Before each step the world reads the components again (settings, shapes, transforms moved by game
// code), steps once by the engine's fixed step, writes the poses back and sends the notifications.
#include "backends/physics_bullet/BulletPhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "backends/physics_bullet/BulletContacts.h"
#include "backends/physics_bullet/BulletConvert.h"
#include "backends/physics_bullet/BulletEntries.h"
#include "backends/physics_bullet/BulletStepObserver.h"

namespace tf {
namespace {

// Infinite rays are cut here; float precision along a longer ray is worse than a tenth of a unit.
constexpr float kLongestRay = 100000;

// A body's own triggers never report touching the body itself.
struct SameOwnerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    int ownerA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
    int ownerB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    return ownerA <= 0 || ownerA != ownerB;
  }
};

bool SamePose(Vector3 p, Quaternion q, Vector3 p2, Quaternion q2) { return p == p2 && q == q2; }

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// The shape is asked again only after the collider's settings were assigned; an assignment of the
// same values keeps what was built.
bool ShapeChanged(BulletColliderEntry& entry) {
  const uint64_t edits = entry.collider->shapeEditCount();
  if (edits == entry.builtEdits) return false;
  if (!(entry.collider->shape() == entry.builtShape)) return true;
  entry.builtEdits = edits;
  return false;
}

void TakeShape(BulletColliderEntry& entry) {
  entry.builtShape = entry.collider->shape();
  entry.builtEdits = entry.collider->shapeEditCount();
}

constexpr int kDeepestChain = 16;  // below a body; deeper colliders are placed by their world poses

// The newest local stamp from a descendant up to (not including) its ancestor: while it stays the
// same, so does the descendant's pose relative to the ancestor. 0 when the descendant is not within
// reach below the ancestor.
uint64_t ChainStamp(const Transform& ancestor, const Transform& descendant) {
  uint64_t newest = 1;  // a collider on the body's own object
  int depth = 0;
  for (const Transform* t = &descendant; t != &ancestor; t = t->parent()) {
    if (t == nullptr || depth++ == kDeepestChain) return 0;
    newest = std::max(newest, t->localStamp());
  }
  return newest;
}

// The pose of a descendant in its ancestor's frame (scaled by the ancestor's scale but not rotated),
// built from the local poses alone. Going through world poses would add float noise that changes
// every step as the body moves, and every change is pushed into the compound shape. The scale comes
// out as the descendant's world scale, multiplied in the same order, without its world pose being
// worked out again.
bool LocalPoseUnder(const Transform& ancestor, const Transform& descendant, Vector3& position, Quaternion& rotation,
                    Vector3& scale) {
  const Transform* chain[kDeepestChain];
  int depth = 0;
  for (const Transform* t = &descendant; t != &ancestor; t = t->parent()) {
    if (t == nullptr || depth == kDeepestChain) return false;
    chain[depth++] = t;
  }
  scale = ancestor.lossyScale();
  position = Vector3::zero();
  rotation = Quaternion::identity();
  for (int i = depth - 1; i >= 0; --i) {
    position = position + rotation * Vector3::Scale(scale, chain[i]->localPosition());
    rotation = rotation * chain[i]->localRotation();
    scale = Vector3::Scale(scale, chain[i]->localScale());
  }
  rotation = rotation.normalized();
  return true;
}

}  // namespace

class BulletPhysicsWorld final : public PhysicsWorld {
 public:
  BulletPhysicsWorld();
  ~BulletPhysicsWorld() override;

  void AddBody(Rigidbody& body) override;
  void RemoveBody(Rigidbody& body) override;
  void AddCollider(Collider& collider) override;
  void RemoveCollider(Collider& collider) override;
  bool Raycast(const RaycastQuery& query, RaycastHit& hit) override;
  std::vector<RaycastHit> RaycastAll(const RaycastQuery& query) override;
  void SyncTransforms() override { Sync(); }
  Vector3 gravity() const override { return gravity_; }
  void SetGravity(Vector3 gravity) override { gravity_ = gravity; }
  int bodyCount() const override { return static_cast<int>(bodyOrder_.size()); }
  int colliderCount() const override { return static_cast<int>(colliderOrder_.size()); }
  uint64_t staticGeometryVersion() override {
    if (structureDirty_) Sync();
    return staticVersion_;
  }
  void OnFixedStep(float dt) override;
  void SetObserver(BulletStepObserver* observer) { observer_ = observer; }

 private:
  void Sync();
  void NoteTriggerFlagChanges();
  void ResolvePlacements();
  void Place(BulletColliderEntry& entry, BulletBodyEntry* owner, bool solidChild);
  void Unplace(BulletColliderEntry& entry);
  void BuildOwnObject(BulletColliderEntry& entry);
  void RemoveOwnObject(BulletColliderEntry& entry);
  void SyncOwnObject(BulletColliderEntry& entry);
  void ApplyBodySettings(BulletBodyEntry& body);
  void SyncSolidChildren(BulletBodyEntry& body);
  void RebuildBody(BulletBodyEntry& body);
  void PushBodyPose(BulletBodyEntry& body);
  void WriteBack();
  void ChildPose(const BulletBodyEntry& body, const BulletColliderEntry& child, Vector3& position, Quaternion& rotation,
                 Vector3& scale) const;
  btTransform BodyFrame(const BulletBodyEntry& body) const;
  bool IsStaticSolid(const BulletColliderEntry& entry) const { return entry.owner == nullptr && !entry.wasTrigger; }
  // Casts into rayHits_; true when something was hit.
  bool CastInto(const RaycastQuery& query, bool all);
  void ForgetSolid(BulletBodyEntry& body, BulletColliderEntry& entry);

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  SameOwnerFilter filter_;
  BulletContactTracker contacts_;

  std::unordered_map<const Rigidbody*, std::unique_ptr<BulletBodyEntry>> bodies_;
  std::vector<BulletBodyEntry*> bodyOrder_;
  std::unordered_map<const Collider*, std::unique_ptr<BulletColliderEntry>> colliders_;
  std::vector<BulletColliderEntry*> colliderOrder_;
  bool structureDirty_ = true;
  uint64_t colliderEdits_ = 0;  // edits to the shape settings of the colliders in this world
  uint64_t editsSeen_ = 0;      // by the last look at the trigger flags
  uint64_t nextSerial_ = 1;
  uint64_t staticVersion_ = 1;
  Vector3 gravity_{0, -9.81f, 0};
  BulletStepObserver* observer_ = nullptr;
  std::vector<std::pair<uint64_t, RaycastHit>> rayHits_;  // the last ray's, by collider serial
};

std::unique_ptr<PhysicsWorld> MakeBulletPhysicsWorld() { return std::make_unique<BulletPhysicsWorld>(); }

bool ObserveBulletSteps(PhysicsWorld& world, BulletStepObserver* observer) {
  auto* bullet = dynamic_cast<BulletPhysicsWorld*>(&world);
  if (bullet != nullptr) bullet->SetObserver(observer);
  return bullet != nullptr;
}

BulletPhysicsWorld::BulletPhysicsWorld() {
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  world_.setGravity(ToBt(gravity_));
}

BulletPhysicsWorld::~BulletPhysicsWorld() {
  for (BulletColliderEntry* entry : colliderOrder_) entry->collider->CountShapeEditsIn(nullptr);
  for (BulletColliderEntry* entry : colliderOrder_) RemoveOwnObject(*entry);
  for (BulletBodyEntry* body : bodyOrder_) {
    if (body->inWorld) world_.removeRigidBody(body->rb.get());
    body->body->AttachBody(nullptr);
  }
}

// ----- registration ---------------------------------------------------------------------------

void BulletPhysicsWorld::AddBody(Rigidbody& component) {
  if (bodies_.count(&component)) return;
  auto entry = std::make_unique<BulletBodyEntry>();
  BulletBodyEntry& body = *entry;
  body.body = &component;
  body.serial = nextSerial_++;
  body.placeholder = std::make_unique<btSphereShape>(0.05f);
  body.comOffset = Vector3::Scale(component.centerOfMass, component.transform().lossyScale());
  body.motion = std::make_unique<btDefaultMotionState>(BodyFrame(body));
  btVector3 inertia(1, 1, 1);
  btRigidBody::btRigidBodyConstructionInfo info(1, body.motion.get(), body.placeholder.get(), inertia);
  body.rb = std::make_unique<btRigidBody>(info);
  body.rb->setFlags(body.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.rb->setUserPointer(&body);
  body.rb->setUserIndex(kBulletBodyObject);
  body.rb->setUserIndex2(static_cast<int>(body.serial));
  body.handle.rb = body.rb.get();
  body.handle.settings = &component;
  body.writtenPosition = component.transform().position();
  body.writtenRotation = component.transform().rotation();
  body.writtenStamp = component.transform().worldStamp();
  bodyOrder_.push_back(&body);
  bodies_.emplace(&component, std::move(entry));
  component.AttachBody(&body.handle);
  structureDirty_ = true;
}

void BulletPhysicsWorld::RemoveBody(Rigidbody& component) {
  auto it = bodies_.find(&component);
  if (it == bodies_.end()) return;
  BulletBodyEntry& body = *it->second;
  for (BulletColliderEntry* entry : colliderOrder_) {
    if (entry->owner == &body) Unplace(*entry);
  }
  if (body.inWorld) world_.removeRigidBody(body.rb.get());
  component.AttachBody(nullptr);
  bodyOrder_.erase(std::remove(bodyOrder_.begin(), bodyOrder_.end(), &body), bodyOrder_.end());
  bodies_.erase(it);
  structureDirty_ = true;
}

void BulletPhysicsWorld::AddCollider(Collider& collider) {
  if (colliders_.count(&collider)) return;
  auto entry = std::make_unique<BulletColliderEntry>();
  entry->collider = &collider;
  entry->transform = &collider.transform();
  entry->serial = nextSerial_++;
  collider.CountShapeEditsIn(&colliderEdits_);
  colliderOrder_.push_back(entry.get());
  colliders_.emplace(&collider, std::move(entry));
  structureDirty_ = true;
}

void BulletPhysicsWorld::RemoveCollider(Collider& collider) {
  auto it = colliders_.find(&collider);
  if (it == colliders_.end()) return;
  BulletColliderEntry& entry = *it->second;
  Unplace(entry);
  collider.CountShapeEditsIn(nullptr);
  contacts_.Forget(entry.serial);
  colliderOrder_.erase(std::remove(colliderOrder_.begin(), colliderOrder_.end(), &entry), colliderOrder_.end());
  colliders_.erase(it);
}

// ----- placement: which body each collider moves with -----------------------------------------

void BulletPhysicsWorld::NoteTriggerFlagChanges() {
  for (BulletColliderEntry* entry : colliderOrder_) {
    if (entry->placed && entry->wasTrigger != entry->collider->isTrigger) structureDirty_ = true;
  }
}

void BulletPhysicsWorld::ResolvePlacements() {
  for (BulletColliderEntry* entry : colliderOrder_) {
    Rigidbody* rigidbody = entry->collider->attachedRigidbody();
    entry->attached = rigidbody;
    auto found = rigidbody ? bodies_.find(rigidbody) : bodies_.end();
    BulletBodyEntry* owner = found == bodies_.end() ? nullptr : found->second.get();
    bool solidChild = owner != nullptr && !entry->collider->isTrigger;
    if (entry->placed && entry->owner == owner && entry->solidChild == solidChild &&
        entry->wasTrigger == entry->collider->isTrigger) {
      continue;
    }
    Unplace(*entry);
    Place(*entry, owner, solidChild);
  }
  structureDirty_ = false;
}

void BulletPhysicsWorld::Place(BulletColliderEntry& entry, BulletBodyEntry* owner, bool solidChild) {
  entry.owner = owner;
  entry.wasTrigger = entry.collider->isTrigger;
  entry.placed = true;
  entry.solidChild = false;
  if (solidChild && entry.collider->shape().kind == ColliderShape::Kind::Mesh) {
    Log::Warning("physics: mesh collider \"" + entry.collider->name() +
                 "\" sits under a rigid body; mesh colliders are static only and it is left out");
    return;
  }
  if (solidChild) {
    entry.solidChild = true;
    owner->solids.push_back(&entry);
    owner->needsRebuild = true;
    return;
  }
  BuildOwnObject(entry);
}

void BulletPhysicsWorld::Unplace(BulletColliderEntry& entry) {
  if (!entry.placed) return;
  if (entry.solidChild && entry.owner != nullptr) ForgetSolid(*entry.owner, entry);
  RemoveOwnObject(entry);
  entry.placed = false;
  entry.solidChild = false;
  entry.owner = nullptr;
}

void BulletPhysicsWorld::ForgetSolid(BulletBodyEntry& body, BulletColliderEntry& entry) {
  body.solids.erase(std::remove(body.solids.begin(), body.solids.end(), &entry), body.solids.end());
  body.needsRebuild = true;
}

void BulletPhysicsWorld::BuildOwnObject(BulletColliderEntry& entry) {
  const Transform& t = entry.collider->transform();
  TakeShape(entry);
  entry.builtScale = t.lossyScale();
  entry.shape = BuildBulletShape(entry.builtShape, entry.builtScale);
  entry.position = t.position();
  entry.rotation = t.rotation();
  entry.poseStamp = t.worldStamp();
  if (IsStaticSolid(entry)) ++staticVersion_;
  if (!entry.shape) return;

  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(entry.shape.shape.get());
  object->setWorldTransform(ToBt(entry.position + entry.rotation * entry.shape.center, entry.rotation));
  object->setUserPointer(&entry);
  object->setUserIndex(kBulletColliderObject);
  object->setUserIndex2(entry.owner ? static_cast<int>(entry.owner->serial) : 0);
  object->setFriction(entry.collider->friction);
  object->setRestitution(entry.collider->bounciness);
  int flags = entry.wasTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  flags |= entry.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  int group = kGroupStatic;
  int mask = kGroupBody | kGroupBodyTrigger;
  if (entry.wasTrigger && entry.owner) {
    group = kGroupBodyTrigger;
    mask = -1;
    object->setActivationState(DISABLE_DEACTIVATION);
  } else if (entry.wasTrigger) {
    group = kGroupStaticTrigger;
    mask = kGroupBody | kGroupKinematic | kGroupBodyTrigger;
  }
  world_.addCollisionObject(object.get(), group, mask);
  entry.object = std::move(object);
}

void BulletPhysicsWorld::RemoveOwnObject(BulletColliderEntry& entry) {
  if (entry.object) {
    world_.removeCollisionObject(entry.object.get());
    entry.object.reset();
    if (IsStaticSolid(entry)) ++staticVersion_;
  }
  entry.shape = {};
}

// Most colliders with objects of their own are static: their transforms keep their stamps and
// their settings their edit counts, so nothing is asked again.
void BulletPhysicsWorld::SyncOwnObject(BulletColliderEntry& entry) {
  const Transform& t = entry.collider->transform();
  const uint64_t stamp = t.worldStamp();
  const bool unmoved = stamp == entry.poseStamp;
  if (ShapeChanged(entry) || (!unmoved && !(t.lossyScale() == entry.builtScale))) {
    RemoveOwnObject(entry);
    BuildOwnObject(entry);
    return;
  }
  if (unmoved) return;
  entry.poseStamp = stamp;
  Vector3 position = t.position();
  Quaternion rotation = t.rotation();
  if (SamePose(position, rotation, entry.position, entry.rotation) || !entry.object) return;
  entry.position = position;
  entry.rotation = rotation;
  entry.object->setWorldTransform(ToBt(position + rotation * entry.shape.center, rotation));
  world_.updateSingleAabb(entry.object.get());
  if (IsStaticSolid(entry)) ++staticVersion_;
}

// ----- bodies ---------------------------------------------------------------------------------

btTransform BulletPhysicsWorld::BodyFrame(const BulletBodyEntry& body) const {
  const Transform& t = body.body->transform();
  Quaternion rotation = t.rotation();
  return ToBt(t.position() + rotation * body.comOffset, rotation);
}

void BulletPhysicsWorld::ChildPose(const BulletBodyEntry& body, const BulletColliderEntry& child, Vector3& position,
                                   Quaternion& rotation, Vector3& scale) const {
  const Transform& bodyTransform = body.body->transform();
  const Transform& t = child.collider->transform();
  if (LocalPoseUnder(bodyTransform, t, position, rotation, scale)) {
    position = position - body.comOffset;
    return;
  }
  Quaternion inverse = bodyTransform.rotation().inverse();
  Vector3 origin = bodyTransform.position() + bodyTransform.rotation() * body.comOffset;
  rotation = inverse * t.rotation();
  position = inverse * (t.position() - origin);
  scale = t.lossyScale();
}

void BulletPhysicsWorld::ApplyBodySettings(BulletBodyEntry& body) {
  const Rigidbody& settings = *body.body;
  btRigidBody& rb = *body.rb;
  if (settings.isKinematic != body.kinematic) {
    body.kinematic = settings.isKinematic;
    body.needsRebuild = true;
  }
  Vector3 comOffset = Vector3::Scale(settings.centerOfMass, settings.transform().lossyScale());
  if (!(comOffset == body.comOffset)) {
    body.comOffset = comOffset;
    body.needsRebuild = true;
  }
  float mass = std::max(settings.mass, 1e-4f);
  if (mass != body.mass && !body.kinematic && !body.needsRebuild) {
    btVector3 inertia;
    rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
    body.gravityKnown = false;
  }
  body.mass = mass;
  body.handle.mass = mass;
  body.handle.kinematic = body.kinematic;

  // Settings are handed to Bullet only when they differ from what it holds: most bodies keep theirs
  // for the whole battle.
  auto c = settings.constraints;
  btVector3 linear = LinearFactor(c);
  btVector3 angular = AngularFactor(c);
  if (!(rb.getLinearFactor() == linear)) rb.setLinearFactor(linear);
  if (!(rb.getAngularFactor() == angular)) rb.setAngularFactor(angular);
  // Factors only scale forces; a velocity already on a frozen axis is taken away here. A free axis
  // keeps its velocity as it is.
  const btVector3 free(1, 1, 1);
  if (!(linear == free)) rb.setLinearVelocity(rb.getLinearVelocity() * linear);
  if (!(angular == free)) rb.setAngularVelocity(rb.getAngularVelocity() * angular);
  if (c != body.constraints) {
    body.constraints = c;
    rb.activate(true);
  }

  // Drag rarely changes, and the exponentials are worked out again only when it does.
  auto damping = [](float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); };
  if (!body.dampingKnown || settings.drag != body.drag || settings.angularDrag != body.angularDrag) {
    body.drag = settings.drag;
    body.angularDrag = settings.angularDrag;
    body.linearDamping = damping(settings.drag);
    body.angularDamping = damping(settings.angularDrag);
    body.dampingKnown = true;
    rb.setDamping(body.linearDamping, body.angularDamping);
  }
  // Bullet turns the acceleration into a force by the mass, so a new mass asks for it again.
  Vector3 gravity = settings.useGravity && !body.kinematic ? gravity_ : Vector3::zero();
  if (!body.gravityKnown || !SameBits(gravity, body.gravity)) {
    rb.setGravity(ToBt(gravity));
    body.gravity = gravity;
    body.gravityKnown = true;
  }
}

// A child's pose in the body frame is worked out again only when something between it and the body,
// or the body's scale, changed since it was last taken.
void BulletPhysicsWorld::SyncSolidChildren(BulletBodyEntry& body) {
  if (body.needsRebuild || !body.compound) return;
  const Transform& bodyTransform = body.body->transform();
  const Vector3 bodyScale = bodyTransform.lossyScale();
  const bool sameScale = SameBits(bodyScale, body.childrenScale);
  bool moved = false;
  for (size_t i = 0; i < body.solids.size(); ++i) {
    BulletColliderEntry& child = *body.solids[i];
    if (ShapeChanged(child)) {
      body.needsRebuild = true;
      return;
    }
    const uint64_t stamp = ChainStamp(bodyTransform, child.collider->transform());
    if (sameScale && stamp != 0 && stamp == child.poseStamp) continue;
    Vector3 position, scale;
    Quaternion rotation;
    ChildPose(body, child, position, rotation, scale);
    if (!(scale == child.builtScale)) {
      body.needsRebuild = true;
      return;
    }
    child.poseStamp = stamp;
    if (SamePose(position, rotation, child.position, child.rotation)) continue;
    child.position = position;
    child.rotation = rotation;
    body.compound->updateChildTransform(static_cast<int>(i), ToBt(position + rotation * child.shape.center, rotation),
                                        false);
    moved = true;
  }
  body.childrenScale = bodyScale;
  if (moved) {
    body.compound->recalculateLocalAabb();
    if (body.inWorld) world_.updateSingleAabb(body.rb.get());
  }
}

void BulletPhysicsWorld::RebuildBody(BulletBodyEntry& body) {
  btRigidBody& rb = *body.rb;
  if (body.inWorld) world_.removeRigidBody(&rb);
  auto compound = std::make_unique<btCompoundShape>();
  const Transform& bodyTransform = body.body->transform();
  body.childrenScale = bodyTransform.lossyScale();
  for (BulletColliderEntry* child : body.solids) {
    const Transform& t = child->collider->transform();
    TakeShape(*child);
    child->builtScale = t.lossyScale();
    child->shape = BuildBulletShape(child->builtShape, child->builtScale);
    Vector3 scale;
    ChildPose(body, *child, child->position, child->rotation, scale);
    child->poseStamp = ChainStamp(bodyTransform, t);
    // A child that cannot be built keeps its slot so that child indices still match.
    btCollisionShape* shape = child->shape ? child->shape.shape.get() : body.placeholder.get();
    compound->addChildShape(ToBt(child->position + child->rotation * child->shape.center, child->rotation), shape);
  }
  bool empty = body.solids.empty();
  rb.setCollisionShape(empty ? static_cast<btCollisionShape*>(body.placeholder.get()) : compound.get());
  body.compound = std::move(compound);
  if (!empty) {
    rb.setFriction(body.solids.front()->collider->friction);
    rb.setRestitution(body.solids.front()->collider->bounciness);
  }

  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (body.kinematic) {
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0, btVector3(0, 0, 0));
    body.gravityKnown = false;
    rb.setActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(flags);
    btVector3 inertia;
    rb.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
    rb.setMassProps(body.mass, inertia);
    body.gravityKnown = false;
    rb.forceActivationState(ACTIVE_TAG);
  }
  rb.updateInertiaTensor();
  btTransform frame = BodyFrame(body);
  rb.setWorldTransform(frame);
  rb.setInterpolationWorldTransform(frame);
  body.motion->setWorldTransform(frame);

  int group = body.kinematic ? kGroupKinematic : kGroupBody;
  int mask = body.kinematic ? (kGroupBody | kGroupBodyTrigger | kGroupStaticTrigger) : -1;
  // A body without solid colliders still moves but meets nothing.
  if (empty) group = mask = 0;
  world_.addRigidBody(&rb, group, mask);
  body.inWorld = true;
  body.needsRebuild = false;
  body.writtenPosition = bodyTransform.position();
  body.writtenRotation = bodyTransform.rotation();
  body.writtenStamp = bodyTransform.worldStamp();
}

// A body whose transform kept its stamp since its pose was last taken has nothing to push: Bullet
// holds that pose already (a kinematic one in its motion state).
void BulletPhysicsWorld::PushBodyPose(BulletBodyEntry& body) {
  const Transform& t = body.body->transform();
  const uint64_t stamp = t.worldStamp();
  if (stamp == body.writtenStamp) return;
  Vector3 position = t.position();
  Quaternion rotation = t.rotation();
  if (body.kinematic) {
    // Bullet reads a kinematic body's pose from its motion state and works out its velocity from it.
    body.motion->setWorldTransform(BodyFrame(body));
  } else if (!SamePose(position, rotation, body.writtenPosition, body.writtenRotation)) {
    btTransform frame = BodyFrame(body);
    body.rb->setWorldTransform(frame);
    body.rb->setInterpolationWorldTransform(frame);
    body.motion->setWorldTransform(frame);
    body.rb->activate(true);
    if (body.inWorld) world_.updateSingleAabb(body.rb.get());
  }
  body.writtenPosition = position;
  body.writtenRotation = rotation;
  body.writtenStamp = stamp;
}

void BulletPhysicsWorld::WriteBack() {
  for (BulletBodyEntry* body : bodyOrder_) {
    if (body->kinematic || !body->inWorld || !body->rb->isActive()) continue;
    const btTransform& frame = body->rb->getWorldTransform();
    Transform& t = body->body->transform();
    t.SetRotationAbout(FromBt(frame.getRotation()), FromBt(frame.getOrigin()), body->comOffset);
    body->writtenPosition = t.position();
    body->writtenRotation = t.rotation();
    body->writtenStamp = t.worldStamp();
  }
}

// ----- the step -------------------------------------------------------------------------------

void BulletPhysicsWorld::Sync() {
  // A trigger flag changes only by an edit, and most steps see none.
  if (colliderEdits_ != editsSeen_) {
    NoteTriggerFlagChanges();
    editsSeen_ = colliderEdits_;
  }
  if (structureDirty_) ResolvePlacements();
  for (BulletBodyEntry* body : bodyOrder_) {
    ApplyBodySettings(*body);
    SyncSolidChildren(*body);
    if (body->needsRebuild) RebuildBody(*body);
    PushBodyPose(*body);
  }
  for (BulletColliderEntry* entry : colliderOrder_) {
    if (entry->placed && !entry->solidChild) SyncOwnObject(*entry);
  }
}

void BulletPhysicsWorld::OnFixedStep(float dt) {
  Sync();
  for (BulletBodyEntry* body : bodyOrder_) body->stepStartVelocity = FromBt(body->rb->getLinearVelocity());
  if (observer_ != nullptr) observer_->BeforeStep(world_, dt);
  world_.stepSimulation(dt, 0);
  WriteBack();
  contacts_.Update(dispatcher_);
}

// ----- ray casts ------------------------------------------------------------------------------

namespace {

// Callers hand in directions that are unit or within a few bits of it (a transform's axes, turned
// or normalised vectors). Such a direction is used as it is: its length is off 1 by less than four
// parts in ten million, far below anything a ray's distance is read for, and the square root and
// the divisions of normalising are spared on every ray.
constexpr float kNearlyUnit = 8 * std::numeric_limits<float>::epsilon();

Vector3 UnitDirection(Vector3 direction) {
  const float squared = direction.sqrMagnitude();
  if (std::fabs(squared - 1.0f) <= kNearlyUnit) return direction;
  return direction.normalized();
}

// What a query asks of each collider, read out of it once per ray.
struct RayFilter {
  explicit RayFilter(const RaycastQuery& query)
      : layerMask(query.layerMask),
        skipTriggers(query.triggers == QueryTriggerInteraction::Ignore),
        ignore(query.ignoreTree ? &query.ignoreTree->transform() : nullptr) {}

  bool Accepts(const BulletColliderEntry& entry) const {
    const Collider& collider = *entry.collider;
    if (!Layers::InMask(collider.gameObject().layer(), layerMask)) return false;
    if (collider.isTrigger && skipTriggers) return false;
    return ignore == nullptr || !entry.transform->IsChildOf(*ignore);
  }

  // A body passes when one of its solid colliders does; other Bullet objects always pass.
  bool Admits(const btCollisionObject& object) const {
    if (object.getUserIndex() == kBulletColliderObject) {
      return Accepts(*static_cast<const BulletColliderEntry*>(object.getUserPointer()));
    }
    if (object.getUserIndex() != kBulletBodyObject) return true;
    const auto* body = static_cast<const BulletBodyEntry*>(object.getUserPointer());
    for (const BulletColliderEntry* child : body->solids) {
      if (Accepts(*child)) return true;
    }
    return false;
  }

  int layerMask;
  bool skipTriggers;
  const Transform* ignore;
};

// Keeps the nearest hit per collider (every one for RaycastAll, only the nearest of all otherwise).
// The buffer is the world's and reused, so a ray allocates nothing once the game is running.
struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const RaycastQuery& query, Vector3 origin, Vector3 direction, float length, bool all,
               std::vector<std::pair<uint64_t, RaycastHit>>& hits)
      : filter(query), origin(origin), direction(direction), length(length), all(all), hits(hits) {
    m_flags = btTriangleRaycastCallback::kF_UseSubSimplexConvexCastRaytest;
    hits.clear();
  }

  // Filtering here, before Bullet tests the shapes, spares the narrow phase for objects the query
  // ignores: an enemy's obstacle rays start inside its own compound, which it never wants to hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (proxy->m_collisionFilterGroup != 0 && filter.Admits(*object)) return true;
    if (observer != nullptr) observer->OnRayRefused(*object);
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    BulletColliderEntry* entry = ResolveBulletEntry(result.m_collisionObject, child);
    if (entry == nullptr || !filter.Accepts(*entry)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? result.m_hitNormalLocal
                           : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    float distance = result.m_hitFraction * length;
    RaycastHit hit{origin + direction * distance, FromBt(normal.normalized()), distance, entry->collider};
    Keep(entry->serial, hit);
    if (!all) m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;
  }

  void Keep(uint64_t serial, const RaycastHit& hit) {
    if (!all) {
      // Only the nearest counts; equal distances keep the collider that joined the world first.
      if (hits.empty()) {
        hits.emplace_back(serial, hit);
      } else if (hit.distance < hits.front().second.distance ||
                 (hit.distance == hits.front().second.distance && serial < hits.front().first)) {
        hits.front() = {serial, hit};
      }
      return;
    }
    for (auto& [kept, keptHit] : hits) {
      if (kept != serial) continue;
      if (hit.distance < keptHit.distance) keptHit = hit;
      return;
    }
    hits.emplace_back(serial, hit);
  }

  RayFilter filter;
  Vector3 origin, direction;
  float length;
  bool all;
  std::vector<std::pair<uint64_t, RaycastHit>>& hits;
  BulletStepObserver* observer = nullptr;
};

}  // namespace

bool BulletPhysicsWorld::CastInto(const RaycastQuery& query, bool all) {
  if (structureDirty_) Sync();
  Vector3 direction = UnitDirection(query.direction);
  float length = std::min(query.maxDistance, kLongestRay);
  rayHits_.clear();
  if (direction == Vector3::zero() || !(length > 0)) return false;
  RayCollector collector(query, query.origin, direction, length, all, rayHits_);
  collector.observer = observer_;
  if (observer_ != nullptr) observer_->OnRay(ToBt(query.origin), ToBt(query.origin + direction * length), all);
  world_.rayTest(ToBt(query.origin), ToBt(query.origin + direction * length), collector);
  return !rayHits_.empty();
}

bool BulletPhysicsWorld::Raycast(const RaycastQuery& query, RaycastHit& hit) {
  if (!CastInto(query, false)) return false;
  hit = rayHits_.front().second;
  return true;
}

std::vector<RaycastHit> BulletPhysicsWorld::RaycastAll(const RaycastQuery& query) {
  CastInto(query, true);
  // Nearest first; hits at the same distance in the order their colliders joined the world.
  std::sort(rayHits_.begin(), rayHits_.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  std::vector<RaycastHit> hits;
  hits.reserve(rayHits_.size());
  for (const auto& [serial, hit] : rayHits_) hits.push_back(hit);
  return hits;
}

}  // namespace tf
