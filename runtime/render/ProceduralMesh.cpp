// Box, plane, sphere, cylinder and cone, in the sizes the scene builders expect.
#include "runtime/render/ProceduralMesh.h"

#include <cmath>

namespace tf {
namespace {

// A ring gets 25 vertices for 24 segments: the last sits where the first does but has u = 1
// instead of 0, so the texture does not run backwards across the seam.
constexpr int kRoundSegments = 24;
constexpr int kSphereRings = 14;

uint32_t AddVertex(ProceduralMesh& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
  mesh.vertices.push_back({position, normal, uv});
  return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// Adds a triangle, turning it so that it faces along `outward`.
void AddTriangle(ProceduralMesh& mesh, uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
  Vector3 pa = mesh.vertices[a].position;
  Vector3 facing = Vector3::Cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
  // The cross product points to the side from which the corners run by the mesh's winding rule;
  // swapping two corners reverses it. Callers can therefore list corners in either order, as long
  // as outward is roughly right.
  if (Vector3::Dot(facing, outward) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat quad from its centre, two half-edge vectors and its normal.
void AddQuad(ProceduralMesh& mesh, Vector3 centre, Vector3 halfU, Vector3 halfV, Vector3 normal) {
  uint32_t a = AddVertex(mesh, centre - halfU - halfV, normal, {0, 0});
  uint32_t b = AddVertex(mesh, centre + halfU - halfV, normal, {1, 0});
  uint32_t c = AddVertex(mesh, centre + halfU + halfV, normal, {1, 1});
  uint32_t d = AddVertex(mesh, centre - halfU + halfV, normal, {0, 1});
  AddTriangle(mesh, a, b, c, normal);
  AddTriangle(mesh, a, c, d, normal);
}

// A unit cube around the origin. Each face has its own four vertices, 24 in all, because a corner
// shared between faces could hold only one normal and the edges would shade as if rounded.
ProceduralMesh Box() {
  ProceduralMesh mesh;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int axis = 0; axis < 3; ++axis) {
    Vector3 n = axes[axis];
    Vector3 u = axes[(axis + 1) % 3] * 0.5f;
    Vector3 v = axes[(axis + 2) % 3] * 0.5f;
    AddQuad(mesh, n * 0.5f, u, v, n);
    // The half-edges trade places on the opposite face so that their cross product still points
    // along that face's normal, which keeps its texture from being mirrored.
    AddQuad(mesh, n * -0.5f, v, u, -n);
  }
  return mesh;
}

// Ten units square, facing up only. Right crossed with forward points down, so here AddTriangle
// does turn both triangles.
ProceduralMesh Plane() {
  ProceduralMesh mesh;
  AddQuad(mesh, Vector3::zero(), Vector3::right() * 5, Vector3::forward() * 5, Vector3::up());
  return mesh;
}

Vector3 RingPoint(float angle, float radius, float y) {
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

ProceduralMesh Sphere() {
  ProceduralMesh mesh;
  for (int ring = 0; ring <= kSphereRings; ++ring) {
    float polar = Mathf::PI * static_cast<float>(ring) / kSphereRings;
    for (int seg = 0; seg <= kRoundSegments; ++seg) {
      float angle = 2 * Mathf::PI * static_cast<float>(seg) / kRoundSegments;
      // Ring 0 is the bottom pole, where -cos(0) gives y = -1, and the last ring is the top, so v
      // grows upwards. On a sphere the unit normal times the radius 0.5 is also the position.
      Vector3 n{std::sin(polar) * std::cos(angle), -std::cos(polar), std::sin(polar) * std::sin(angle)};
      AddVertex(mesh, n * 0.5f, n, {static_cast<float>(seg) / kRoundSegments, static_cast<float>(ring) / kSphereRings});
    }
  }
  const uint32_t stride = kRoundSegments + 1;
  for (uint32_t ring = 0; ring < kSphereRings; ++ring) {
    for (uint32_t seg = 0; seg < kRoundSegments; ++seg) {
      uint32_t a = ring * stride + seg, b = a + 1, c = a + stride, d = c + 1;
      // Corners a and d lie diagonally across the patch, so the sum of their normals points out
      // through its middle.
      Vector3 out = (mesh.vertices[a].normal + mesh.vertices[d].normal).normalized();
      // At the bottom pole a and b coincide, and at the top pole c and d do, so the triangle using
      // both would have no area and is left out.
      if (ring > 0) AddTriangle(mesh, a, b, d, out);
      if (ring + 1 < kSphereRings) AddTriangle(mesh, a, d, c, out);
    }
  }
  return mesh;
}

// A flat round cap at height y facing along `normal`.
void AddDisc(ProceduralMesh& mesh, float radius, float y, Vector3 normal) {
  // The cap adds its own rim vertices even where a side already has some at the same places, since
  // its normal differs from the side's.
  uint32_t centre = AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
  for (int seg = 0; seg <= kRoundSegments; ++seg) {
    float angle = 2 * Mathf::PI * static_cast<float>(seg) / kRoundSegments;
    Vector3 p = RingPoint(angle, radius, y);
    AddVertex(mesh, p, normal, {0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)});
  }
  for (uint32_t seg = 0; seg < kRoundSegments; ++seg) AddTriangle(mesh, centre, first + seg, first + seg + 1, normal);
}

// The side of a cylinder or cone from radius r0 at y0 to radius r1 at y1.
void AddSide(ProceduralMesh& mesh, float r0, float y0, float r1, float y1) {
  // The cone gives (0.5 - 0) / (0.5 + 0.5) = 0.5 and the cylinder 0, a level normal. The two
  // heights must differ, or this divides by zero.
  float slope = (r0 - r1) / (y1 - y0);  // how far the normal leans up
  uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
  for (int seg = 0; seg <= kRoundSegments; ++seg) {
    float angle = 2 * Mathf::PI * static_cast<float>(seg) / kRoundSegments;
    Vector3 n = Vector3{std::cos(angle), slope, std::sin(angle)}.normalized();
    float u = static_cast<float>(seg) / kRoundSegments;
    AddVertex(mesh, RingPoint(angle, r0, y0), n, {u, 0});
    AddVertex(mesh, RingPoint(angle, r1, y1), n, {u, 1});
  }
  for (uint32_t seg = 0; seg < kRoundSegments; ++seg) {
    // Vertices were added in pairs, lower then upper, so a and c are neighbours on the lower ring
    // and b and d on the upper one.
    uint32_t a = first + seg * 2, b = a + 1, c = a + 2, d = a + 3;
    Vector3 out = mesh.vertices[a].normal;
    // A ring of radius 0 is a single point, so the triangle with its edge there is skipped; the
    // cone keeps one triangle per segment.
    if (r0 > 0) AddTriangle(mesh, a, c, b, out);
    if (r1 > 0) AddTriangle(mesh, b, c, d, out);
  }
}

ProceduralMesh Cylinder() {
  ProceduralMesh mesh;
  AddSide(mesh, 0.5f, -1, 0.5f, 1);
  AddDisc(mesh, 0.5f, 1, Vector3::up());
  AddDisc(mesh, 0.5f, -1, -Vector3::up());
  return mesh;
}

// The tip needs no cap, and AddDisc could not make one, as it divides by the radius.
ProceduralMesh Cone() {
  ProceduralMesh mesh;
  AddSide(mesh, 0.5f, -0.5f, 0, 0.5f);
  AddDisc(mesh, 0.5f, -0.5f, -Vector3::up());
  return mesh;
}

}  // namespace

ProceduralMesh ProceduralMesh::Build(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return Box();
    case PrimitiveType::Plane:
      return Plane();
    case PrimitiveType::Sphere:
      return Sphere();
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Cone:
      return Cone();
  }
  // Reached only by a value outside the listed shapes, which is drawn as a box.
  return Box();
}

// Measures the largest distance from the origin on each axis, which is half the size only for a
// mesh centred there, as the shapes built above are. The plane gives 5, 0, 5.
Vector3 ProceduralMesh::HalfExtents() const {
  Vector3 extent;
  for (const MeshVertex& v : vertices) {
    extent = {std::max(extent.x, std::fabs(v.position.x)), std::max(extent.y, std::fabs(v.position.y)),
              std::max(extent.z, std::fabs(v.position.z))};
  }
  return extent;
}

}  // namespace tf
