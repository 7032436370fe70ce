// Transforms: world values through a parent chain, and the rotation helpers.
#include <algorithm>
#include <cstring>

#include "support/EngineFixture.h"

namespace tf {
namespace {

// Builds small parent chains, changes one link, and checks what the transforms below report. Some
// tests compare world values with hand-worked positions, within a tolerance; others compare change
// stamps, or require two ways of setting a pose to agree to the last bit. The tables pair a change
// with its expected result, and their loops build new objects for each row. Order matters there:
// values or stamps are read before the change, so that a stale cached value would be caught
// afterwards.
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
  // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), turns to (2,
  // 0, 0), and the parent's (1, 0, 0) makes it (3, 0, 0).
  ExpectNear(child.transform().position(), {3, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  child.transform().SetPosition({1, 0, -4});
  // The same steps backwards: (1, 0, -4) less the parent's position is (0, 0, -4), turned back it
  // is (4, 0, 0), and halved it is (2, 0, 0).
  ExpectNear(child.transform().localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacement) {
  Object& parent = engine().CreateObject("parent");
  parent.transform().SetPosition({5, 5, 5});
  parent.transform().SetRotation(Quaternion::Euler(30, 40, 0));
  Object& loose = engine().CreateObject("loose");
  loose.transform().SetPosition({1, 2, 3});
  // With no second argument the world placement is kept and the local values are worked out anew.
  // Passing false, as a case further down does, keeps the local values instead.
  loose.transform().SetParent(&parent.transform());
  ExpectNear(loose.transform().position(), {1, 2, 3});
  EXPECT_EQ(parent.transform().childCount(), 1);
}

// World values are kept between reads; each kind of change above a grandchild must reach it, even
// when the grandchild was read (and cached) just before.
struct ChainChange {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture; whatever a change
  // touches has to be passed in.
  void (*change)(Transform& root, Transform& middle, Transform& other);
  Vector3 grandchildPosition;
};

TEST_F(TransformTest, ReadWorldValuesFollowEveryChangeAboveThem) {
  // The grandchild starts at (0, 1, 2) in every case. Turning the root by 90 degrees about Y sends
  // its z of 2 to x, giving (2, 1, 0); under the other parent the local values stay, and that
  // parent's x of 5 is added.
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
    // Objects of earlier cases stay in the scene under the same names, which does no harm because
    // the test works through references and not lookups by name.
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

// Code that mirrors transforms elsewhere (the physics world) passes over the ones whose stamps it has
// seen already, so every change that can move a transform must give it a new stamp, and changes
// elsewhere must leave it alone.
struct StampCase {
  const char* what;
  void (*change)(Transform& root, Transform& middle, Transform& leaf, Transform& other);
  bool leafWorldChanges;
  bool chainChanges;  // the newest local stamp from the leaf up to (not including) the root
};

// Walks up from the leaf and stops before top, or at the null parent if top is no longer above the
// leaf, as happens once middle is moved under other. The maximum reveals a change only if a new
// stamp is larger than those given before. It returns 0 when leaf is top itself.
uint64_t NewestLocalStampBelow(const Transform& top, const Transform& leaf) {
  uint64_t newest = 0;
  for (const Transform* t = &leaf; t != nullptr && t != &top; t = t->parent()) {
    newest = std::max(newest, t->localStamp());
  }
  return newest;
}

TEST_F(TransformTest, StampsChangeWithEveryChangeThatCanMoveATransformAndOnlyThen) {
  // Changes to the root move the leaf in the world but leave the chain alone, since the walk stops
  // before the root. Setting a position equal to the current one still counts as a change: stamps
  // follow the call, not a comparison of values.
  const StampCase cases[] = {
      {"root moved",
       [](Transform& root, Transform&, Transform&, Transform&) {
         root.SetPosition({1, 0, 0});
       },
       true, false},
      {"root scaled",
       [](Transform& root, Transform&, Transform&, Transform&) {
         root.SetLocalScale({2, 2, 2});
       },
       true, false},
      {"middle turned",
       [](Transform&, Transform& middle, Transform&, Transform&) {
         middle.SetLocalEulerAngles({0, 30, 0});
       },
       true, true},
      {"leaf moved to where it is",
       [](Transform&, Transform&, Transform& leaf, Transform&) { leaf.SetPosition(leaf.position()); }, true, true},
      {"leaf placed about a point",
       [](Transform&, Transform&, Transform& leaf, Transform&) {
         leaf.SetRotationAbout(Quaternion::Euler(0, 90, 0), {3, 0, 0}, {0, 0, 1});
       },
       true, true},
      {"middle put under another parent",
       [](Transform&, Transform& middle, Transform&, Transform& other) { middle.SetParent(&other); }, true, true},
      {"other transform moved",
       [](Transform&, Transform&, Transform&, Transform& other) {
         other.Translate({0, 1, 0});
       },
       false, false},
      {"a child of the leaf moved",
       [](Transform&, Transform&, Transform& leaf, Transform&) {
         // Moves the object named below, a child of the leaf; changes must travel down the tree
         // and not up.
         leaf.GetChild(0)->SetLocalPosition({0, 5, 0});
       },
       false, false},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.what);
    Object& root = engine().CreateObject("root");
    Object& other = engine().CreateObject("other");
    Object& middle = engine().CreateObject("middle", &root.transform());
    middle.transform().SetLocalPosition({0, 1, 0});
    Object& leaf = engine().CreateObject("leaf", &middle.transform());
    engine().CreateObject("below", &leaf.transform());
    // Both stamps are taken once the tree is complete, because building it sets positions and
    // parents.
    const uint64_t world = leaf.transform().worldStamp();
    const uint64_t chain = NewestLocalStampBelow(root.transform(), leaf.transform());
    EXPECT_EQ(leaf.transform().worldStamp(), world) << "reading alone changes nothing";
    c.change(root.transform(), middle.transform(), leaf.transform(), other.transform());
    // Compares the outcome with the flag, so a stamp that changes needlessly fails just like one
    // that fails to change.
    EXPECT_EQ(leaf.transform().worldStamp() != world, c.leafWorldChanges);
    EXPECT_EQ(NewestLocalStampBelow(root.transform(), leaf.transform()) != chain, c.chainChanges);
  }
}

// The physics world writes a body's pose back in one call; the values must be those of the two
// calls it replaces, bit for bit, or a replay drifts.
struct PlacementCase {
  const char* what;
  Vector3 parentPosition;
  Vector3 parentEuler;
  Vector3 parentScale;
  bool underParent;
  Quaternion rotation;
  // A world point and an offset in the object's own turned axes: the object ends at point -
  // rotation * offset, with no scale applied to the offset.
  Vector3 point;
  Vector3 offset;
};

TEST_F(TransformTest, SetRotationAboutLeavesTheValuesOfSetRotationThenSetPosition) {
  // The squares add up to 1.0024, so if one path normalised the rotation and the other did not,
  // the bits would differ.
  const Quaternion tilted = Quaternion{0.1f, 0.7f, -0.2f, 0.68f};  // a little off unit length
  const PlacementCase cases[] = {
      {"at the root", {}, {}, {1, 1, 1}, false, tilted, {3.3f, -1.7f, 12.9f}, {0, 0.4f, -0.3f}},
      {"at the root, no offset", {}, {}, {1, 1, 1}, false, Quaternion::Euler(3, 47, -9), {1e4f, 2.5f, -7e3f}, {}},
      {"under a turned parent",
       {5, 1, -2},
       {10, 77, 3},
       {1, 1, 1},
       true,
       tilted,
       {-8.1f, 0.3f, 4.4f},
       {0.2f, 0.5f, 1.1f}},
      {"under a scaled parent", {0.5f, 0, 9}, {0, -120, 0}, {2, 0.5f, 3}, true, tilted, {1, 2, 3}, {0, 0.25f, 0}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    Object& parent = engine().CreateObject("parent");
    parent.transform().SetPosition(c.parentPosition);
    parent.transform().SetEulerAngles(c.parentEuler);
    parent.transform().SetLocalScale(c.parentScale);
    // A null parent puts both objects at the root; the parent object is still made but then has no
    // effect.
    Transform* above = c.underParent ? &parent.transform() : nullptr;
    Transform& twoCalls = engine().CreateObject("two calls", above).transform();
    Transform& oneCall = engine().CreateObject("one call", above).transform();

    twoCalls.SetRotation(c.rotation);
    // Uses the rotation read back from the transform, not c.rotation: under a parent it may have
    // gone through local space and come back rounded differently.
    twoCalls.SetPosition(c.point - twoCalls.rotation() * c.offset);
    oneCall.SetRotationAbout(c.rotation, c.point, c.offset);

    // Compares bytes, which is stricter than ==: 0 and -0 count as different. The arguments are
    // taken by value so that returned temporaries have an address to compare.
    auto same = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    // Local and world values are both checked, since a kept world pose could match while the local
    // one differs.
    EXPECT_TRUE(same(oneCall.localPosition(), twoCalls.localPosition()));
    EXPECT_TRUE(same(oneCall.localRotation(), twoCalls.localRotation()));
    EXPECT_TRUE(same(oneCall.position(), twoCalls.position()));
    EXPECT_TRUE(same(oneCall.rotation(), twoCalls.rotation()));
  }
}

// A pose set in one call is kept as the world pose; what hangs below must still follow it.
TEST_F(TransformTest, ChildrenFollowAPoseSetAboutAPoint) {
  Object& body = engine().CreateObject("body");
  Object& gun = engine().CreateObject("gun", &body.transform());
  gun.transform().SetLocalPosition({0, 0, 2});
  // Reading here gives the gun a world value that the next call must make stale.
  ExpectNear(gun.transform().position(), {0, 0, 2});
  body.transform().SetRotationAbout(Quaternion::Euler(0, 90, 0), {10, 0, 0}, {0, 0, 1});
  ExpectNear(body.transform().position(), {9, 0, 0});
  // The body lands at 10 - 1 = 9 because its offset turns to +x; the gun's local z of 2 turns to
  // +x as well, giving 9 + 2 = 11.
  ExpectNear(gun.transform().position(), {11, 0, 0});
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
    // Compares directions and not the angles read back, because different angles can describe the
    // same rotation, above all at a pitch of 90, where yaw and roll turn about the same axis.
    ExpectNear(Quaternion::Euler(q.eulerAngles()) * Vector3::forward(), c.forward);
  }
}

TEST_F(TransformTest, LookAtAndRotateTowards) {
  Object& turret = engine().CreateObject("turret");
  turret.transform().LookAt({0, 0, -10});
  ExpectNear(turret.transform().forward(), {0, 0, -1});
  Quaternion target = Quaternion::LookRotation({1, 0, 0});
  turret.transform().RotateTowards(target, 30);
  // From -z to +x is 90 degrees, so a step of 30 leaves 60.
  EXPECT_NEAR(Quaternion::Angle(turret.transform().rotation(), target), 60, 0.05);
  // The step is larger than the 60 degrees left; the turn must stop at the target and not go 40
  // past it.
  turret.transform().RotateTowards(target, 100);
  EXPECT_NEAR(Quaternion::Angle(turret.transform().rotation(), target), 0, 0.05);
}

TEST(MathTest, RoundToIntRoundsHalfToEven) {
  // These values are exact in binary floating point, so the halves are true ties: 1.5 and 2.5 both
  // give 2, and 111.5 gives 112.
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {55.75f, 56}, {-0.5f, 0}, {111.5f, 112}};
  for (auto [value, expected] : cases) EXPECT_EQ(Mathf::RoundToInt(value), expected) << value;
}

}  // namespace
}  // namespace tf
