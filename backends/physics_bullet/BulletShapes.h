#pragma once
// Builds the Bullet shape of one collider, with its object's scale applied.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics.h"

namespace tf {

struct BulletShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> meshData;  // owned here because the mesh shape only points at it
  Vector3 center;                            // offset of the shape in the collider object's frame, scaled
  explicit operator bool() const { return static_cast<bool>(shape); }
};

// Null shape (and a log line) for a shape that cannot be built: an empty mesh.
BulletShape BuildBulletShape(const ColliderShape& shape, Vector3 scale);

}  // namespace tf
