#pragma once
// Physics of the engine: rigid bodies, colliders, contact and trigger notifications, ray casts with
// layer masks (cameras and rays are in camera.h).
//
// Bodies and colliders are components; they join the running engine's PhysicsWorld service when
// their object is active and leave it when it is switched off or removed. The world steps after each
// fixed step's FixedUpdate pass, writes the bodies' poses back into their transforms, then delivers
// contact and trigger notifications. A transform moved by game code (a teleport, a reset) is pushed
// to its body before the next step.

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace tf {

class Rigidbody;
class PhysicsWorld;

// ---------------------------------------------------------------------------------------------
// Rigid bodies

enum class ForceMode {
  Force,           // newtons, spread over the step
  Acceleration,    // units/s^2, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // units/s, at once, whatever the mass
};

// Movement constraints, with the engine's flag values (freezing position along Z is 8).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// What the physics backend keeps for one rigid body in the world; Rigidbody forwards to it.
class PhysicsBody {
 public:
  virtual ~PhysicsBody() = default;
  virtual Vector3 velocity() const = 0;
  virtual void SetVelocity(Vector3 velocity) = 0;
  virtual Vector3 angularVelocity() const = 0;
  virtual void SetAngularVelocity(Vector3 radiansPerSecond) = 0;
  virtual void AddForce(Vector3 force, ForceMode mode) = 0;
  virtual void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) = 0;
  virtual void AddTorque(Vector3 torque, ForceMode mode) = 0;
  virtual Vector3 GetPointVelocity(Vector3 worldPoint) const = 0;
};

// A body moved by the physics world. Its settings are read again before every step, so a scene
// builder or game code may change them at any time.
class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform only, pushes others
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  Vector3 centerOfMass;  // in the object's own frame

  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;  // radians per second, world frame
  void SetAngularVelocity(Vector3 radiansPerSecond);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  Vector3 worldCenterOfMass() const { return transform().TransformPoint(centerOfMass); }

  void OnEnable() override;
  void OnDisable() override;

  // The backend's handle while the body is in a world; the world sets and clears it.
  PhysicsBody* body() const { return body_; }
  void AttachBody(PhysicsBody* body);

 private:
  PhysicsBody* body_ = nullptr;
  // Kept while the body is outside a world, handed over when it joins one.
  Vector3 pendingVelocity_;
  Vector3 pendingAngularVelocity_;
};

// ---------------------------------------------------------------------------------------------
// Colliders

// Triangles in a shared buffer; each triangle's vertices wind so that Cross(b - a, c - a) points out
// of the surface (up for a floor).
struct TriangleMesh {
  std::vector<Vector3> vertices;
  std::vector<int> indices;  // three per triangle
};

// A solid part of a collider seen from above: a convex outline and the heights it spans. Bakes use it
// to tell a box's inside (not walkable, though hollow to a surface rasteriser) from the open ground.
struct SolidVolume {
  std::vector<Vector3> outline;  // x and z used, convex, counter-clockwise seen from above
  float minY = 0;
  float maxY = 0;
};

// A shape as the backend builds it, in the collider object's own frame before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size;       // box
  float radius = 0;   // sphere, capsule
  float height = 0;   // capsule, end to end
  int direction = 1;  // capsule axis: 0 X, 1 Y, 2 Z
  std::shared_ptr<const TriangleMesh> mesh;
  bool operator==(const ColliderShape& o) const {
    return kind == o.kind && center == o.center && size == o.size && radius == o.radius && height == o.height &&
           direction == o.direction && mesh == o.mesh;
  }
};

// Where the edits of a collider's shape settings are counted: the collider's own count, and the count
// of the world it is in, so that the world knows whether any of its colliders was edited at all.
struct ShapeEditCounts {
  uint64_t collider = 0;
  uint64_t* world = nullptr;
};

// A collider setting that the physics world builds the collider's shape from. Every assignment counts
// as an edit of its collider, so that the world, which checks the colliders before every step, looks
// at the shape again only after an edit. Reads see the value as it is; parts of it (one axis of a
// size) are changed by assigning the whole value.
template <class T>
class ShapeSetting {
 public:
  ShapeSetting(ShapeEditCounts& edits, T value) : edits_(&edits), value_(std::move(value)) {}
  ShapeSetting(const ShapeSetting&) = delete;
  ShapeSetting& operator=(const ShapeSetting& other) { return *this = other.value_; }
  ShapeSetting& operator=(T value) {
    value_ = std::move(value);
    ++edits_->collider;
    if (edits_->world != nullptr) ++*edits_->world;
    return *this;
  }
  operator const T&() const { return value_; }
  const T& value() const { return value_; }

 private:
  ShapeEditCounts* edits_;
  T value_;
};

// A collider takes part in contacts and ray queries with its object's tag and layer. Colliders on an
// object at or below a Rigidbody move with that body; the others are static.
class Collider : public Component {
 private:
  ShapeEditCounts shapeEdits_;  // first, so that the settings below can count on it

 protected:
  ShapeEditCounts& shapeEdits() { return shapeEdits_; }

 public:
  ShapeSetting<bool> isTrigger{shapeEdits_, false};
  float friction = 0.6f;
  float bounciness = 0;

  // The body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;
  virtual ColliderShape shape() const = 0;
  // Goes up with every assignment to a setting the shape or the trigger flag is built from: while it
  // stays the same, so do they.
  uint64_t shapeEditCount() const { return shapeEdits_.collider; }
  // The world the collider is in counts its edits here as well; null while it is in none.
  void CountShapeEditsIn(uint64_t* worldCount) { shapeEdits_.world = worldCount; }
  // A static, solid collider: no body moves it and it is not a trigger (arena floors, walls, rocks).
  bool isStaticSolid() const { return !isTrigger && attachedRigidbody() == nullptr; }
  // The collider's surface in world space, for baking navigation meshes. Round shapes come out as
  // their bounding boxes.
  void AppendWorldTriangles(TriangleMesh& out) const;
  // The solid that the collider fills, in world space; false for open surfaces (meshes).
  bool WorldSolidVolume(SolidVolume& out) const;

  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
 public:
  ShapeSetting<Vector3> center{shapeEdits(), Vector3::zero()};
  ShapeSetting<Vector3> size{shapeEdits(), Vector3::one()};
  ColliderShape shape() const override;
};

class SphereCollider : public Collider {
 public:
  ShapeSetting<Vector3> center{shapeEdits(), Vector3::zero()};
  ShapeSetting<float> radius{shapeEdits(), 0.5f};
  ColliderShape shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  ShapeSetting<Vector3> center{shapeEdits(), Vector3::zero()};
  ShapeSetting<float> radius{shapeEdits(), 0.5f};
  ShapeSetting<float> height{shapeEdits(), 2};
  ShapeSetting<int> direction{shapeEdits(), 1};  // 0 X, 1 Y, 2 Z
  ColliderShape shape() const override;
};

// A triangle mesh for arena geometry; only static (a mesh collider under a moving body is ignored
// with a warning).
class MeshCollider : public Collider {
 public:
  ShapeSetting<std::shared_ptr<const TriangleMesh>> sharedMesh{shapeEdits(), nullptr};
  ColliderShape shape() const override;
};

// ---------------------------------------------------------------------------------------------
// Notifications

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points away from the other collider, towards the one notified
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter/Stay/Exit; describes the other side. Exit carries no contact points.
struct Collision {
  Object* gameObject = nullptr;  // the other body's object, or the other collider's when it has no body
  Collider* collider = nullptr;  // the other collider
  Rigidbody* rigidbody = nullptr;
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity;  // the other side's velocity minus this side's, as the step began
  Vector3 impulse;           // total impulse of the step on this side
  Transform& transform() const { return gameObject->transform(); }
  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

// ---------------------------------------------------------------------------------------------
// Ray casts

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  Object& gameObject() const { return collider->gameObject(); }
  Transform& transform() const { return collider->transform(); }
};

struct RaycastQuery {
  Vector3 origin;
  Vector3 direction;
  float maxDistance = std::numeric_limits<float>::infinity();
  int layerMask = Layers::kDefaultRaycast;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
  // Colliders of this object and everything below it are passed through (a vehicle's own rays).
  const Object* ignoreTree = nullptr;
};

// The engine-wide facade, as game code calls it. Without a physics world every query misses.
class Physics {
 public:
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = Layers::kDefaultRaycast,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = Layers::kDefaultRaycast,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = Layers::kDefaultRaycast,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool Raycast(const RaycastQuery& query, RaycastHit& hit);
  // Every collider on the ray, nearest first, one hit per collider.
  static std::vector<RaycastHit> RaycastAll(const RaycastQuery& query);
  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  // Pushes transforms moved by game code to the world now, so that a query in the same frame sees them.
  static void SyncTransforms();
  // The running engine's world, or null.
  static PhysicsWorld* World();
};

// ---------------------------------------------------------------------------------------------
// The world service

// The physics world behind the components: an engine service that steps in the engine's fixed step.
class PhysicsWorld : public EngineSystem {
 public:
  virtual void AddBody(Rigidbody& body) = 0;
  virtual void RemoveBody(Rigidbody& body) = 0;
  virtual void AddCollider(Collider& collider) = 0;
  virtual void RemoveCollider(Collider& collider) = 0;

  virtual bool Raycast(const RaycastQuery& query, RaycastHit& hit) = 0;
  virtual std::vector<RaycastHit> RaycastAll(const RaycastQuery& query) = 0;

  virtual void SyncTransforms() = 0;

  virtual Vector3 gravity() const = 0;
  virtual void SetGravity(Vector3 gravity) = 0;
  virtual int bodyCount() const = 0;
  virtual int colliderCount() const = 0;
  // Changes whenever a static solid collider joins, leaves, moves or changes shape, so that data baked
  // from the static geometry (the navigation mesh) knows it is stale. Colliders that joined since the
  // last step count at once; moves count from the next step.
  virtual uint64_t staticGeometryVersion() = 0;
};

}  // namespace tf
