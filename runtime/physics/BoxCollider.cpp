// A box collider: `size` in the object's frame, around `center`.
#include "platform/physics.h"

namespace tf {

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

}  // namespace tf
