// Collider shapes on Bullet: boxes, spheres, capsules along any axis and static triangle meshes.
#include "backends/physics_bullet/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "backends/physics_bullet/BulletConvert.h"

namespace tf {
namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet shapes need a little thickness; a flat box (a floor quad) still collides.
constexpr float kMinExtent = 0.005f;

std::unique_ptr<btCollisionShape> BuildBox(const ColliderShape& shape, Vector3 scale) {
  // Bullet takes half extents. A size of (4, 0, 4) at scale 1 becomes (2, 0, 2), and the flat axis
  // is then raised to 0.005.
  Vector3 half = Vector3::Scale(Abs(shape.size), scale) * 0.5f;
  half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
  return std::make_unique<btBoxShape>(ToBt(half));
}

std::unique_ptr<btCollisionShape> BuildSphere(const ColliderShape& shape, Vector3 scale) {
  // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives
  // 1.5.
  float largest = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(std::fabs(shape.radius) * largest, kMinExtent));
}

std::unique_ptr<btCollisionShape> BuildCapsule(const ColliderShape& shape, Vector3 scale) {
  // 0, 1 and 2 stand for X, Y and Z; a value outside that range is clamped to the nearer end.
  int axis = std::clamp(shape.direction, 0, 2);
  float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
  float across = axis == 0   ? std::max(scale.y, scale.z)
                 : axis == 1 ? std::max(scale.x, scale.z)
                             : std::max(scale.x, scale.y);
  // Radius 0.5 and height 3 at scale 1 leave a straight part of 2. With height 0.8 the difference
  // is negative, so it becomes 0 and the capsule is a sphere 1 high.
  float radius = std::max(std::fabs(shape.radius) * across, kMinExtent);
  // Our height is end to end; Bullet's is the straight part between the two caps.
  float straight = std::max(std::fabs(shape.height) * along - 2 * radius, 0.0f);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
  return std::make_unique<btCapsuleShape>(radius, straight);
}

// Fills `out` only on success; each early return leaves its shape null, which callers can test
// through BulletShape's operator bool.
void BuildMesh(const ColliderShape& shape, Vector3 scale, BulletShape& out) {
  if (!shape.mesh || shape.mesh->indices.size() < 3) {
    Log::Warning("physics: a mesh collider has no triangles and is left out");
    return;
  }
  const TriangleMesh& mesh = *shape.mesh;
  auto data = std::make_unique<btTriangleMesh>();
  const int vertexCount = static_cast<int>(mesh.vertices.size());
  // Stopping at i + 2 ignores one or two leftover indices at the end.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
      Log::Warning("physics: a mesh collider has a triangle with a vertex index out of range; skipped");
      continue;
    }
    // The scale keeps its sign here, unlike for the other kinds, so a negative scale mirrors the
    // mesh.
    auto at = [&](int index) { return ToBt(Vector3::Scale(mesh.vertices[static_cast<size_t>(index)], scale)); };
    data->addTriangle(at(a), at(b), at(c), true);
  }
  // Every triangle may have been skipped above, and a mesh shape must not be built over nothing.
  if (data->getNumTriangles() == 0) return;
  // The shape keeps this raw pointer. Moving the unique_ptr below hands over ownership without
  // changing the address.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
  out.meshData = std::move(data);
}

}  // namespace

BulletShape BuildBulletShape(const ColliderShape& shape, Vector3 scale) {
  BulletShape out;
  // The signed scale mirrors the offset too: a center x of 1 at scale -2 lands at -2.
  out.center = Vector3::Scale(shape.center, scale);
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      out.shape = BuildBox(shape, Abs(scale));
      break;
    case ColliderShape::Kind::Sphere:
      out.shape = BuildSphere(shape, Abs(scale));
      break;
    case ColliderShape::Kind::Capsule:
      out.shape = BuildCapsule(shape, Abs(scale));
      break;
    case ColliderShape::Kind::Mesh:
      BuildMesh(shape, scale, out);
      break;
  }
  return out;
}

}  // namespace tf
