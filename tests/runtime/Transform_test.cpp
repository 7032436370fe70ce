// Transforms: world values through a parent chain, and the rotation helpers.
#include "support/EngineFixture.h"

namespace tf {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

using TransformTest = testing::EngineFixture;

TEST_F(TransformTest, ChildWorldPositionFollowsParentRotationAndScale) {
  Object& parent = engine().CreateObject("parent");
  parent.transform().SetPosition({1, 0, 0});
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  Object& child = engine().CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.transform().position(), {3, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  child.transform().SetPosition({1, 0, -4});
  ExpectNear(child.transform().localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacement) {
  Object& parent = engine().CreateObject("parent");
  parent.transform().SetPosition({5, 5, 5});
  parent.transform().SetRotation(Quaternion::Euler(30, 40, 0));
  Object& loose = engine().CreateObject("loose");
  loose.transform().SetPosition({1, 2, 3});
  loose.transform().SetParent(&parent.transform());
  ExpectNear(loose.transform().position(), {1, 2, 3});
  EXPECT_EQ(parent.transform().childCount(), 1);
}

// World values are kept between reads; each kind of change above a grandchild must reach it, even
// when the grandchild was read (and cached) just before.
struct ChainChange {
  const char* what;
  void (*change)(Transform& root, Transform& middle, Transform& other);
  Vector3 grandchildPosition;
};

TEST_F(TransformTest, ReadWorldValuesFollowEveryChangeAboveThem) {
  const ChainChange cases[] = {
      {"root moved",
       [](Transform& root, Transform&, Transform&) {
         root.SetPosition({10, 0, 0});
       },
       {10, 1, 2}},
      {"root turned",
       [](Transform& root, Transform&, Transform&) { root.SetRotation(Quaternion::Euler(0, 90, 0)); },
       {2, 1, 0}},
      {"root scaled",
       [](Transform& root, Transform&, Transform&) {
         root.SetLocalScale({2, 2, 2});
       },
       {0, 2, 4}},
      {"middle moved locally",
       [](Transform&, Transform& middle, Transform&) {
         middle.SetLocalPosition({0, 3, 0});
       },
       {0, 3, 2}},
      {"middle put under another parent",
       [](Transform&, Transform& middle, Transform& other) { middle.SetParent(&other, false); },
       {5, 1, 2}},
  };
  for (const ChainChange& c : cases) {
    SCOPED_TRACE(c.what);
    Object& root = engine().CreateObject("root");
    Object& other = engine().CreateObject("other");
    other.transform().SetPosition({5, 0, 0});
    Object& middle = engine().CreateObject("middle", &root.transform());
    middle.transform().SetLocalPosition({0, 1, 0});
    Object& grandchild = engine().CreateObject("grandchild", &middle.transform());
    grandchild.transform().SetLocalPosition({0, 0, 2});
    ExpectNear(grandchild.transform().position(), {0, 1, 2});
    c.change(root.transform(), middle.transform(), other.transform());
    ExpectNear(grandchild.transform().position(), c.grandchildPosition);
  }
}

struct EulerCase {
  Vector3 euler;
  Vector3 forward;
};

TEST_F(TransformTest, EulerAnglesTurnTheForwardAxisAndReadBack) {
  const EulerCase cases[] = {
      {{0, 90, 0}, {1, 0, 0}},   {{0, 180, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, -1, 0}},  // pitching down by 90 looks at the ground
      {{0, 270, 0}, {-1, 0, 0}}, {{45, 0, 0}, {0, -0.70711f, 0.70711f}},
  };
  for (const EulerCase& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    ExpectNear(q * Vector3::forward(), c.forward);
    ExpectNear(Quaternion::Euler(q.eulerAngles()) * Vector3::forward(), c.forward);
  }
}

TEST_F(TransformTest, LookAtAndRotateTowards) {
  Object& turret = engine().CreateObject("turret");
  turret.transform().LookAt({0, 0, -10});
  ExpectNear(turret.transform().forward(), {0, 0, -1});
  Quaternion target = Quaternion::LookRotation({1, 0, 0});
  turret.transform().RotateTowards(target, 30);
  EXPECT_NEAR(Quaternion::Angle(turret.transform().rotation(), target), 60, 0.05);
  turret.transform().RotateTowards(target, 100);
  EXPECT_NEAR(Quaternion::Angle(turret.transform().rotation(), target), 0, 0.05);
}

TEST(MathTest, RoundToIntRoundsHalfToEven) {
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {55.75f, 56}, {-0.5f, 0}, {111.5f, 112}};
  for (auto [value, expected] : cases) EXPECT_EQ(Mathf::RoundToInt(value), expected) << value;
}

}  // namespace
}  // namespace tf
