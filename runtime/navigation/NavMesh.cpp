// The navigation facade: baking on demand from the static solid colliders, and path queries.
#include "platform/navigation.h"

namespace tf {

NavigationService* NavMesh::Service() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->Service<NavigationService>() : nullptr;
}

// Gathers enabled static solids on the masked layers. Each one adds triangles, but only those that
// can be described as an upright volume add a solid too; mesh colliders do not.
NavMeshSource NavMesh::CollectStaticGeometry(int layerMask) {
  NavMeshSource geometry;
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return geometry;
  for (Collider* collider : engine->FindObjectsOfType<Collider>()) {
    if (!collider->isActiveAndEnabled() || !collider->isStaticSolid()) continue;
    if (!Layers::InMask(collider->gameObject().layer(), layerMask)) continue;
    collider->AppendWorldTriangles(geometry.triangles);
    SolidVolume solid;
    if (collider->WorldSolidVolume(solid)) geometry.solids.push_back(std::move(solid));
  }
  return geometry;
}

namespace {

// Without a physics world the version is a constant 1, so the static geometry counts as unchanged
// from query to query.
uint64_t CurrentStaticVersion() {
  PhysicsWorld* world = Physics::World();
  return world ? world->staticGeometryVersion() : 1;
}

bool BakeInto(NavigationService& service, uint64_t version) {
  // The version is noted before the outcome is known, so an empty or failed bake is not repeated
  // on every query, only once the geometry changes.
  service.bakedVersion = version;
  NavMeshSource geometry = NavMesh::CollectStaticGeometry(service.settings.layerMask);
  if (geometry.triangles.indices.empty()) {
    service.Clear();
    return false;
  }
  return service.Build(geometry, service.settings);
}

// The service, baked for the current static geometry; null without a service.
NavigationService* Ready() {
  NavigationService* service = NavMesh::Service();
  if (service == nullptr) return nullptr;
  uint64_t version = CurrentStaticVersion();
  // The bake happens inside the first query after a change, which therefore pays for it. The
  // service is returned even if the bake failed, which is why callers test hasMesh().
  if (service->bakedVersion != version) BakeInto(*service, version);
  return service;
}

}  // namespace

// Bakes even when the version matches, which is the way to apply changed settings, as the version
// does not follow those.
bool NavMesh::Bake() {
  NavigationService* service = Service();
  return service != nullptr && BakeInto(*service, CurrentStaticVersion());
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
  path = {};
  NavigationService* service = Ready();
  return service != nullptr && service->hasMesh() && service->FindPath(from, to, path);
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
  NavigationService* service = Ready();
  return service != nullptr && service->hasMesh() && service->SamplePosition(point, maxDistance, hit);
}

}  // namespace tf
