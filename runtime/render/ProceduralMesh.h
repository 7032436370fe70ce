#pragma once
// The vertices of the primitive shapes, built once and uploaded by the drawing backend. Each
// triangle's winding (b - a) x (c - a) points out of the shape, along its face normals.

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace tf {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;  // (0, 0) at the bottom-left of the picture
};

struct ProceduralMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles

  static ProceduralMesh Build(PrimitiveType type);
  // Half the size of the box that holds the mesh, around its centre.
  Vector3 HalfExtents() const;
};

}  // namespace tf
