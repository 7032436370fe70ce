// Colliders: joining and leaving the world, and the world-space geometry that navigation bakes from.
#include <algorithm>
#include <array>

#include "platform/physics.h"

namespace tf {
namespace {

PhysicsWorld* WorldOf(const Component& component) { return component.gameObject().engine().Service<PhysicsWorld>(); }

// Half extents of the shape's bounding box in the collider object's frame, before scaling.
Vector3 LocalHalfExtents(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return shape.size * 0.5f;
    case ColliderShape::Kind::Sphere:
      return Vector3::one() * shape.radius;
    case ColliderShape::Kind::Capsule: {
      Vector3 half = Vector3::one() * shape.radius;
      // The height includes the round ends, so it cannot be less than twice the radius. Radius 0.5
      // and height 2 along y give half extents (0.5, 1, 0.5); height 0.6 gives 0.5 on each axis, a
      // sphere's box.
      float along = std::max(shape.height * 0.5f, shape.radius);
      if (shape.direction == 0) half.x = along;
      if (shape.direction == 1) half.y = along;
      if (shape.direction == 2) half.z = along;
      return half;
    }
    case ColliderShape::Kind::Mesh:
      // A mesh has no extents here; callers handle that kind before asking.
      break;
  }
  return Vector3::zero();
}

std::array<Vector3, 8> WorldBoxCorners(const Transform& transform, Vector3 center, Vector3 half) {
  std::array<Vector3, 8> corners;
  for (size_t i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs of x, y and z, so i = 5 is (+x, -y, +z). The center
    // is added before the transform, so it turns and scales with the object.
    Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    corners[i] = transform.TransformPoint(center + local);
  }
  return corners;
}

// Andrew's monotone chain on the x/z plane; the hull comes out counter-clockwise seen from above.
std::vector<Vector3> ConvexOutline(std::vector<Vector3> points) {
  std::sort(points.begin(), points.end(), [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  // Positive when o, a, b turn left on the x/z plane. Popping on zero as well removes points in
  // line and repeats: an upright box projects its 8 corners onto 4 places, and 4 remain.
  auto cross = [](Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
  std::vector<Vector3> hull(points.size() * 2);
  size_t k = 0;
  for (Vector3 p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Walks back along the other side. The lower bound keeps this pass from popping the finished
  // first chain. At least one point is needed, since size() - 1 wraps on an empty list.
  for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  // The second pass ends on the starting point again, so the last entry is dropped: a square
  // arrives here with k = 5 and leaves with 4 points.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// Six faces of a box as (outward normal, u, v) with Cross(u, v) = normal, so that the quad
// -u-v, u-v, u+v, -u+v winds outwards.
struct BoxFace {
  Vector3 normal, u, v;
};
constexpr std::array<BoxFace, 6> kBoxFaces{{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

// Adds 24 vertices and 36 indices, as each face has its own four corners. The base is read before
// the push, so the indices stay right when the mesh already holds other colliders.
void AppendBox(const Transform& transform, Vector3 center, Vector3 half, TriangleMesh& out) {
  for (const BoxFace& face : kBoxFaces) {
    int base = static_cast<int>(out.vertices.size());
    const std::array<Vector3, 4> quad{face.normal - face.u - face.v, face.normal + face.u - face.v,
                                      face.normal + face.u + face.v, face.normal - face.u + face.v};
    for (Vector3 corner : quad) out.vertices.push_back(transform.TransformPoint(center + Vector3::Scale(corner, half)));
    for (int index : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + index);
  }
}

}  // namespace

// Looks on the collider's own object first and then upwards, so the nearest enabled body wins. A
// disabled body is passed over and a farther ancestor may take its place.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body != nullptr && body->isActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = WorldOf(*this)) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = WorldOf(*this)) world->RemoveCollider(*this);
}

void Collider::AppendWorldTriangles(TriangleMesh& out) const {
  ColliderShape s = shape();
  if (s.kind != ColliderShape::Kind::Mesh) {
    // Round shapes are baked as their bounding boxes; the walkable area is eroded around them anyway.
    AppendBox(transform(), s.center, LocalHalfExtents(s), out);
    return;
  }
  if (!s.mesh) return;
  // Earlier vertices offset the mesh's indices, which count from its own first vertex.
  int base = static_cast<int>(out.vertices.size());
  for (Vector3 v : s.mesh->vertices) out.vertices.push_back(transform().TransformPoint(v));
  for (int index : s.mesh->indices) out.indices.push_back(base + index);
}

// Describes the shape as an upright prism: the outline of all corners from above, between the
// lowest and highest. A tilted box is therefore enclosed, not matched.
bool Collider::WorldSolidVolume(SolidVolume& out) const {
  ColliderShape s = shape();
  if (s.kind == ColliderShape::Kind::Mesh) return false;
  auto corners = WorldBoxCorners(transform(), s.center, LocalHalfExtents(s));
  out.minY = corners[0].y;
  out.maxY = corners[0].y;
  for (Vector3 c : corners) {
    out.minY = std::min(out.minY, c.y);
    out.maxY = std::max(out.maxY, c.y);
  }
  out.outline = ConvexOutline(std::vector<Vector3>(corners.begin(), corners.end()));
  // Fewer than three points enclose no area, as with a box of zero width, so no solid is reported.
  return out.outline.size() >= 3;
}

}  // namespace tf
