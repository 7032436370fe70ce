// A capsule collider: `height` end to end along `direction`, rounded with `radius`.
#include "platform/physics.h"

namespace tf {

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace tf
