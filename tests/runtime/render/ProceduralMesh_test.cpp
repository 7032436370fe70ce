// The primitive meshes: their sizes, and faces that point outwards (the drawing culls the others).
#include "runtime/render/ProceduralMesh.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/EngineFixture.h"

namespace tf::testing {
namespace {

// Checks the geometry of the built-in shapes, then the timed puff effect and the texture scales of
// a material. Each shape is built directly and walked triangle by triangle, without an engine,
// while the puff needs the fixture's engine and clock to grow, fade and remove its object.
TEST(ProceduralMeshTest, ShapesHaveTheirSizesAndOutwardFaces) {
  struct Case {
    PrimitiveType type;
    const char* name;
    Vector3 halfExtents;
  };
  // Half extents are half the full size: the plane is 10 by 10 and flat, and the cylinder is 2
  // tall but 1 wide.
  const Case cases[] = {
      {PrimitiveType::Box, "box", {0.5f, 0.5f, 0.5f}},   {PrimitiveType::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Plane, "plane", {5, 0, 5}},        {PrimitiveType::Cylinder, "cylinder", {0.5f, 1, 0.5f}},
      {PrimitiveType::Cone, "cone", {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProceduralMesh mesh = ProceduralMesh::Build(c.type);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    Vector3 extent = mesh.HalfExtents();
    EXPECT_NEAR(extent.x, c.halfExtents.x, 1e-4f);
    EXPECT_NEAR(extent.y, c.halfExtents.y, 1e-4f);
    EXPECT_NEAR(extent.z, c.halfExtents.z, 1e-4f);
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
      Vector3 a = mesh.vertices[mesh.indices[i]].position;
      Vector3 b = mesh.vertices[mesh.indices[i + 1]].position;
      Vector3 d = mesh.vertices[mesh.indices[i + 2]].position;
      // The cross product of two edges gives the side the winding faces. A triangle with no area
      // gives zero and so fails the strict comparisons below as well.
      Vector3 facing = Vector3::Cross(b - a, d - a);
      // Seen from the origin inside a convex shape, the centroid of a triangle lies outwards. The
      // plane passes through the origin, where that product would be zero, so it is tested against
      // up instead.
      Vector3 centroid = (a + b + d) / 3;
      // Every shape is convex around its centre; the plane faces up.
      Vector3 outward = c.type == PrimitiveType::Plane ? Vector3::up() : centroid;
      ASSERT_GT(Vector3::Dot(facing, outward), 0) << "triangle " << i / 3 << " faces inwards";
      // The stored normal used for lighting has to agree with the winding, or a visible face would
      // be lit from its back.
      ASSERT_GT(Vector3::Dot(facing, mesh.vertices[mesh.indices[i]].normal), 0) << "triangle " << i / 3;
    }
  }
}

class PuffEffectTest : public EngineFixture {};

TEST_F(PuffEffectTest, GrowsFadesAndGoes) {
  Object& blast = CreatePrimitive(PrimitiveType::Sphere, "Explosion");
  auto& puff = blast.AddComponent<PuffEffect>();
  puff.duration = 1;
  puff.startSize = 1;
  puff.endSize = 5;
  puff.color = {1, 0.5f, 0, 0.8f};
  // The reference turns false once the object is destroyed, so it can still be tested at the end,
  // when blast itself must no longer be touched.
  Ref<Object> alive = &blast;
  Advance(0.5f);
  // Half of the one second has passed: the size is 1 + (5 - 1) * 0.5 = 3, and the alpha has
  // dropped from 0.8 to 0.4.
  EXPECT_NEAR(blast.transform().localScale().x, 3, 0.15f);
  EXPECT_NEAR(blast.GetComponent<MeshRenderer>()->material.color.a, 0.4f, 0.03f);
  Advance(0.6f);
  EXPECT_FALSE(alive) << "the finished effect was not removed";
}

TEST(MaterialTest, MainTextureScaleByItsName) {
  Material material;
  material.SetTextureScale("_MainTex", {1.1f, 0.9f});
  material.SetTextureScale("_BumpMap", {3, 3});  // no such slot: ignored
  EXPECT_EQ(material.mainTextureScale, (Vector2{1.1f, 0.9f}));
  EXPECT_EQ(material.GetTextureScale("_MainTex"), (Vector2{1.1f, 0.9f}));
  EXPECT_EQ(material.GetTextureScale("_BumpMap"), (Vector2{1, 1}));
}

}  // namespace
}  // namespace tf::testing
