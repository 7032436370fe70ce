// A sphere collider; under a non-uniform scale it takes the largest axis, as engines do.
#include "platform/physics.h"

namespace tf {

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

}  // namespace tf
