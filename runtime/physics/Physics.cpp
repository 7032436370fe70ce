// The static physics facade over the running engine's world.
#include "platform/physics.h"

namespace tf {

// Looked up on each call and not cached, so the facade follows whichever engine is current. Null
// means no engine or no physics service, and the calls below must allow for both.
PhysicsWorld* Physics::World() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->Service<PhysicsWorld>() : nullptr;
}

// Without a world this is a miss, and hit is left as the caller passed it.
bool Physics::Raycast(const RaycastQuery& query, RaycastHit& hit) {
  PhysicsWorld* world = World();
  return world != nullptr && world->Raycast(query, hit);
}

// Packs the arguments into a query, so the shorter overloads that come through here share one path
// to the world.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastQuery query;
  query.origin = origin;
  query.direction = direction;
  query.maxDistance = maxDistance;
  query.layerMask = layerMask;
  query.triggers = triggers;
  return Raycast(query, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const RaycastQuery& query) {
  PhysicsWorld* world = World();
  return world ? world->RaycastAll(query) : std::vector<RaycastHit>{};
}

// The fallback keeps callers working without a world. SetGravity stores nothing in that case, so
// this value is still returned after it.
Vector3 Physics::gravity() {
  PhysicsWorld* world = World();
  return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 gravity) {
  if (PhysicsWorld* world = World()) world->SetGravity(gravity);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = World()) world->SyncTransforms();
}

}  // namespace tf
