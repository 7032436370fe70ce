#pragma once
// What the Bullet world keeps per collider and per rigid body (backend-internal).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "backends/physics_bullet/BulletShapes.h"
#include "platform/physics.h"

namespace tf {

struct BulletBodyEntry;

// Tells what a btCollisionObject's user pointer is.
enum BulletObjectKind : int { kBulletBodyObject = 1, kBulletColliderObject = 2 };

// Collision groups: which kinds of object may touch. Static solids never meet each other, and a
// trigger only reports when a body is involved.
enum BulletGroup : int {
  kGroupBody = 1,  // matches Bullet's default query group, so ray tests see bodies
  kGroupKinematic = 2,
  kGroupStatic = 4,
  kGroupBodyTrigger = 8,
  kGroupStaticTrigger = 16,
};

struct BulletColliderEntry {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, kept at hand for the ray filter
  uint64_t serial = 0;                   // orders contact pairs the same way on every run
  BulletBodyEntry* owner = nullptr;      // the body it moves with, if any
  Rigidbody* attached = nullptr;         // the collider's rigid body when it was placed, in a world or not
  bool placed = false;
  bool solidChild = false;  // a child of the owner's compound shape; otherwise it has its own object
  bool wasTrigger = false;
  ColliderShape builtShape;
  uint64_t builtEdits = 0;  // the collider's shape edit count when builtShape was taken
  Vector3 builtScale;
  Vector3 position;  // world pose (own object) or pose in the owner's body frame (solid child)
  Quaternion rotation;
  // When the pose above was last taken: the transform's world stamp (own object), or the newest
  // local stamp on the way up to the body (solid child); 0 for never.
  uint64_t poseStamp = 0;
  BulletShape shape;
  std::unique_ptr<btCollisionObject> object;
};

// Bullet's per-axis factors for a set of movement constraints.
btVector3 LinearFactor(RigidbodyConstraints constraints);
btVector3 AngularFactor(RigidbodyConstraints constraints);

class BulletBodyHandle : public PhysicsBody {
 public:
  btRigidBody* rb = nullptr;
  const Rigidbody* settings = nullptr;
  float mass = 1;
  bool kinematic = false;
  Vector3 velocity() const override;
  void SetVelocity(Vector3 velocity) override;
  Vector3 angularVelocity() const override;
  void SetAngularVelocity(Vector3 radiansPerSecond) override;
  void AddForce(Vector3 force, ForceMode mode) override;
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) override;
  void AddTorque(Vector3 torque, ForceMode mode) override;
  Vector3 GetPointVelocity(Vector3 worldPoint) const override;

 private:
  // Constraints changed by game code this frame already hold for the push that follows.
  void RefreshFactors();
};

struct BulletBodyEntry {
  Rigidbody* body = nullptr;
  uint64_t serial = 0;
  BulletBodyHandle handle;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // a body with no solid collider still falls
  std::vector<BulletColliderEntry*> solids;    // in compound child order
  bool inWorld = false;
  bool needsRebuild = true;
  bool kinematic = false;
  float mass = -1;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  bool dampingKnown = false;  // the damping below was worked out from the drag values beside it
  float drag = 0, angularDrag = 0;
  float linearDamping = 0, angularDamping = 0;
  bool gravityKnown = false;  // Bullet holds the gravity below, turned into a force by the current mass
  Vector3 gravity;
  Vector3 comOffset;  // centre of mass in the object's frame, scaled
  Vector3 writtenPosition;
  Quaternion writtenRotation;
  uint64_t writtenStamp = 0;  // the transform's world stamp when the two above were taken
  Vector3 childrenScale;      // the body's scale when its solid children's poses were taken
  Vector3 stepStartVelocity;  // before the solver met the contacts: what a knock is measured by
};

// The collider behind a Bullet object and, for a body's compound, one of its children; null when
// there is none (a body's placeholder shape, an object of no collider).
inline BulletColliderEntry* ResolveBulletEntry(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == kBulletColliderObject) {
    return static_cast<BulletColliderEntry*>(object->getUserPointer());
  }
  if (object->getUserIndex() != kBulletBodyObject) return nullptr;
  const auto* body = static_cast<const BulletBodyEntry*>(object->getUserPointer());
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->solids.size()) {
    return body->solids[static_cast<size_t>(childIndex)];
  }
  return body->solids.size() == 1 ? body->solids.front() : nullptr;
}

}  // namespace tf
