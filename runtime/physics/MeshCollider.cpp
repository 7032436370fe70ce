// A static triangle mesh collider, for arena geometry.
#include "platform/physics.h"

namespace tf {

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = sharedMesh;
  return s;
}

}  // namespace tf
