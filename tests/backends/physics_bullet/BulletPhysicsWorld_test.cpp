// The physics world on real Bullet: ray casts, contacts and triggers, constraints and impulses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"

namespace tf::testing {
namespace {

using PhysicsWorldTest = PhysicsFixture;

// ----- ray casts ------------------------------------------------------------------------------

// Three walls across the +Z axis: a trigger at z 5, a wall on layer AiCar at z 10, a wall at z 20.
class RaycastTest : public PhysicsFixture {
 protected:
  // Box sizes are full extents, so the faces towards the origin lie at z 4.75 for Gate (5 - 0.25),
  // 9.5 for Near (10 - 0.5) and 19.5 for Far (20 - 0.5). The distances expected in these tests
  // come from those faces.
  void SetUp() override {
    PhysicsFixture::SetUp();
    Object& trigger = StaticBox("Gate", {0, 0, 5}, {4, 4, 0.5f});
    trigger.GetComponent<BoxCollider>()->isTrigger = true;
    StaticBox("Near", {0, 0, 10}, {4, 4, 1}, Layers::kAiCar);
    StaticBox("Far", {0, 0, 20}, {4, 4, 1});
  }
};

// One query from the origin along +Z. Because the ray starts at z 0, the expected distance is also
// the z of the hit point.
struct RayCase {
  const char* what;
  float maxDistance;
  int layerMask;
  QueryTriggerInteraction triggers;
  const char* expected;  // nullptr: a miss
  float distance;
};

TEST_F(RaycastTest, MeetsTheNearestColliderThatTheQueryTakesIn) {
  const RayCase cases[] = {
      {"nearest solid, trigger ignored", 100, Layers::kAll, QueryTriggerInteraction::Ignore, "Near", 9.5f},
      {"mask leaves out the near wall", 100, ~Layers::Mask(Layers::kAiCar), QueryTriggerInteraction::Ignore, "Far",
       19.5f},
      {"too short to reach", 9, Layers::kAll, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"triggers asked for", 100, Layers::kAll, QueryTriggerInteraction::Collide, "Gate", 4.75f},
      {"mask of nothing", 100, 0, QueryTriggerInteraction::Collide, nullptr, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.layerMask, c.triggers);
    // Stops the test on a wrong hit or miss, because the hit's object is only meaningful when
    // something was met.
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    EXPECT_NEAR(hit.point.z, c.distance, 0.02f);
    // The normal faces back along the ray, out of the surface that was met.
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  }
}

TEST_F(RaycastTest, DistancesAreInWorldUnitsWhateverTheDirectionsLength) {
  // Turned 10 degrees about Y the unit vector has z about 0.985, so the wall's face at z 9.5 is
  // met after 9.5 / 0.985, about 9.65. The ray is then about 1.7 off the axis, still within the
  // wall's half width of 2.
  const Vector3 turned = Quaternion::AngleAxis(10, Vector3::up()) * Vector3{0, 0, 1};
  const struct {
    const char* what;
    Vector3 direction;
    float distance;  // 0: a miss
  } cases[] = {
      {"unit", {0, 0, 1}, 9.5f},
      {"long", {0, 0, 3}, 9.5f},
      {"short", {0, 0, 0.01f}, 9.5f},
      {"turned off the axis", turned, 9.5f / turned.z},
      {"no direction", Vector3::zero(), 0},
      {"too short to tell", {0, 0, 1e-7f}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    // No trigger setting is passed, and the distance of 9.5 rather than 4.75 shows that the
    // default passes over the trigger Gate.
    bool got = Physics::Raycast({0, 0, 0}, c.direction, hit, 100);
    ASSERT_EQ(got, c.distance > 0);
    if (!got) continue;
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    // The ray starts at the origin, so the normalised direction times the distance is the expected
    // hit point itself.
    EXPECT_NEAR(Vector3::Distance(hit.point, c.direction.normalized() * c.distance), 0, 0.02f);
  }
}

TEST_F(RaycastTest, AllHitsComeNearestFirstOncePerCollider) {
  RaycastQuery query;
  // Starting 5 behind the origin adds 5 to each distance: Near's face at z 9.5 is 14.5 away. With
  // the direction's length of 2 wrongly counted in, it would come out as 7.25.
  query.origin = {0, 0, -5};
  query.direction = {0, 0, 2};  // not unit: distances are still in world units
  query.triggers = QueryTriggerInteraction::Collide;
  std::vector<RaycastHit> hits = Physics::RaycastAll(query);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject().name(), "Gate");
  EXPECT_EQ(hits[1].gameObject().name(), "Near");
  EXPECT_EQ(hits[2].gameObject().name(), "Far");
  EXPECT_NEAR(hits[1].distance, 14.5f, 0.02f);
}

TEST_F(RaycastTest, PassesThroughTheTreeItIsToldToIgnore) {
  Object& near = *engine().FindObject("Near");
  RaycastQuery query;
  query.direction = {0, 0, 1};
  // Near would be met first at 9.5. Ignoring its tree must let the ray carry on to Far, not end it
  // as a miss.
  query.ignoreTree = &near;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(query, hit));
  EXPECT_EQ(hit.gameObject().name(), "Far");
}

// A body's colliders are one object to Bullet: the ray may skip the whole body only when none of
// its colliders passes the query, and must still meet the one part that does.
TEST_F(PhysicsWorldTest, ARayMeetsTheOnePartOfABodyThatItsQueryTakesIn) {
  // One kinematic body carries two boxes, each 2 deep. The hull's face is at z 9, and the turret,
  // 5 further on and on another layer, has its face at z 14. The wall behind at z 29.5 shows when
  // a ray has passed the whole tank.
  Object& tank = engine().CreateObject("Tank");
  tank.transform().SetPosition({0, 0, 10});
  tank.AddComponent<Rigidbody>().isKinematic = true;
  Object& hull = engine().CreateObject("Hull", &tank.transform());
  hull.AddComponent<BoxCollider>().size = {4, 4, 2};
  Object& turret = engine().CreateObject("Turret", &tank.transform());
  turret.transform().SetLocalPosition({0, 0, 5});
  turret.SetLayer(Layers::kAiCar);
  turret.AddComponent<BoxCollider>().size = {4, 4, 2};
  StaticBox("Wall", {0, 0, 30}, {4, 4, 1});
  struct Case {
    const char* what;
    int layerMask;
    const Object* ignoreTree;
    const char* expected;
  };
  // The two middle cases reject the hull once by layer and once by tree. In both, a ray that gave
  // up on the whole body after rejecting its first collider would report Wall instead of Turret.
  const Case cases[] = {
      {"everything", Layers::kAll, nullptr, "Hull"},
      {"the hull's layer left out", Layers::Mask(Layers::kAiCar), nullptr, "Turret"},
      {"the hull's tree ignored", Layers::kAll, &hull, "Turret"},
      {"the whole tank ignored", Layers::kAll, &tank, "Wall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastQuery query;
    query.direction = {0, 0, 1};
    query.layerMask = c.layerMask;
    query.ignoreTree = c.ignoreTree;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(query, hit));
    EXPECT_EQ(hit.gameObject().name(), c.expected);
  }
}

TEST_F(RaycastTest, SwitchedOffCollidersAreNotHitAndMovedOnesAreFoundWhereTheyAre) {
  // No step or sync comes between the switch and the ray, so the query itself must already pass
  // over the inactive wall.
  engine().FindObject("Near")->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject().name(), "Far");

  engine().FindObject("Far")->transform().SetPosition({0, 0, 30});
  // Carries the new position into the physics world without running a step. The face is then at 30
  // - 0.5 = 29.5.
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 29.5f, 0.02f);
}

// Every kind of collider, scaled by its object, meets a ray where its surface is.
TEST_F(PhysicsWorldTest, EachColliderKindIsHitAtItsScaledSurface) {
  // Each ray starts 10 in front of the object's centre, so the expected distance is 10 - surface.
  // A negative surface lies behind the centre: the box moved 1 along Z has its near face at +0.5,
  // which gives 10.5.
  struct Case {
    const char* what;
    std::function<void(Object&)> add;
    Vector3 scale;
    float surface;  // distance from the object's centre along -Z, towards the ray's origin
  };
  auto quad = std::make_shared<TriangleMesh>();
  quad->vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
  // Both triangles are wound so that the cross product of their edges points to -Z, towards the
  // ray's origin. Keep this order if the vertices change.
  quad->indices = {0, 2, 1, 0, 3, 2};
  const Case cases[] = {
      {"box",
       [](Object& o) {
         o.AddComponent<BoxCollider>().size = {1, 1, 2};
       },
       {1, 1, 1},
       1},
      {"box, scaled",
       [](Object& o) {
         // The depth of 2 times the Z scale of 3 is 6, so the surface is 3 from the centre.
         o.AddComponent<BoxCollider>().size = {1, 1, 2};
       },
       {1, 1, 3},
       3},
      {"sphere, largest scale", [](Object& o) { o.AddComponent<SphereCollider>().radius = 0.5f; }, {1, 2, 1}, 1},
      {"capsule along Z",
       [](Object& o) {
         // The height takes in the round caps, so a capsule 4 high reaches 2 from its centre along
         // its axis; direction 2 lays that axis along Z. If the caps were added on top, the
         // surface would be at 2.5.
         auto& c = o.AddComponent<CapsuleCollider>();
         c.radius = 0.5f;
         c.height = 4;
         c.direction = 2;
       },
       {1, 1, 1},
       2},
      {"box off centre",
       [](Object& o) {
         o.AddComponent<BoxCollider>().center = {0, 0, 1};
       },
       {1, 1, 1},
       -0.5f},
      {"mesh", [&](Object& o) { o.AddComponent<MeshCollider>().sharedMesh = quad; }, {1, 1, 1}, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& object = engine().CreateObject(c.what);
    object.transform().SetPosition({x, 0, 10});
    object.transform().SetLocalScale(c.scale);
    c.add(object);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(&hit.gameObject(), &object);
    EXPECT_NEAR(hit.distance, 10 - c.surface, 0.05f);
    // Earlier objects stay in the scene, so each case moves 10 along X to keep its ray clear of
    // them.
    x += 10;
  }
}

TEST_F(PhysicsWorldTest, ABallComesToRestOnAMeshFloor) {
  auto floor = std::make_shared<TriangleMesh>();
  floor->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // Both triangles are wound so that the cross product of their edges points up, towards the
  // falling ball.
  floor->indices = {0, 2, 1, 0, 3, 2};
  engine().CreateObject("Floor").AddComponent<MeshCollider>().sharedMesh = floor;
  Object& ball = engine().CreateObject("Ball");
  ball.transform().SetPosition({0, 3, 0});
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  ball.AddComponent<Rigidbody>();
  // At 50 steps to the second this is three seconds. Falling 2.5 units takes about 0.7 of a
  // second, and the rest lets the ball settle with its centre one radius above the floor.
  FixedSteps(150);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, RayHitsAChildColliderOfAMovingBodyWhereTheBodyIsNow) {
  Rigidbody& body = BodyBox("Hull", {0, 0, 10}, {2, 1, 2});
  body.useGravity = false;
  Object& turret = engine().CreateObject("Turret", &body.transform());
  turret.transform().SetLocalPosition({0, 2, 0});
  turret.AddComponent<SphereCollider>().radius = 0.5f;
  body.SetVelocity({5, 0, 0});
  // At speed 5 the body goes from x 0 to x 5. The hull's top is at y 0.5, so rays at height 2 can
  // meet only the turret, whose near side is at 10 - 0.5 = 9.5.
  FixedSteps(50);  // one second

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 2, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject().name(), "Turret");
  EXPECT_EQ(hit.rigidbody(), &body);
  EXPECT_NEAR(hit.distance, 9.5f, 0.05f);
  EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, hit, 20)) << "the turret is no longer at its start";
}

// The world passes over transforms that kept their stamps since it last read them; each kind of
// change game code makes after some quiet steps must still reach Bullet. Each case has a lane of its
// own along X: a floating hull with a turret on a mount, and a static post on a base.
struct MoveCase {
  // The change gets the lane's X because setting a world position would otherwise throw the object
  // back to x 0. The ray runs along +Z at rayHeight within the same lane.
  const char* what;
  bool kinematicHull;
  void (*change)(Object& hull, Object& mount, Object& base, float lane);
  float rayHeight;
  const char* expected;
  float distance;
};

TEST_F(PhysicsWorldTest, RaysFindWhatGameCodeMovedAfterQuietSteps) {
  // Before the change the hull is at z 10 with the turret 2 above it, and the post is at height 5
  // and z 20. Several cases move a parent and never touch the object that carries the collider, so
  // the world has to notice changes higher up the tree.
  const MoveCase cases[] = {
      {"turret's mount raised", false,
       [](Object&, Object& mount, Object&, float) {
         mount.transform().SetLocalPosition({0, 4, 0});
       },
       4, "Turret", 9.5f},
      {"turret put straight onto the hull", false,
       [](Object& hull, Object&, Object&, float) {
         // The turret leaves its mount, so its place now depends on the hull alone. Its local
         // position is set after the new parent, which puts it at height 3 whatever the mount's
         // height was.
         Transform& turret = *hull.transform().Find("Mount/Turret");
         turret.SetParent(&hull.transform(), false);
         turret.SetLocalPosition({0, 3, 0});
       },
       3, "Turret", 9.5f},
      {"hull grown", false,
       [](Object& hull, Object&, Object&, float) {
         // Scale reaches the turret twice: its height goes from 2 to 4, which is why the ray is at
         // 4, and its radius from 0.5 to 1, which brings its near side to z 9.
         hull.transform().SetLocalScale({2, 2, 2});
       },
       4, "Turret", 9},
      {"hull moved", false,
       [](Object& hull, Object&, Object&, float lane) {
         // The hull is 2 deep, so its face comes to 15 - 1 = 14. This body is simulated, so the
         // position set by game code has to win over the one Bullet holds; the next case does the
         // same with a kinematic body.
         hull.transform().SetPosition({lane, 0, 15});
       },
       0, "Hull", 14},
      {"kinematic hull moved", true,
       [](Object& hull, Object&, Object&, float lane) {
         hull.transform().SetPosition({lane, 0, 15});
       },
       0, "Hull", 14},
      {"post's base moved", false,
       [](Object&, Object&, Object& base, float lane) {
         base.transform().SetPosition({lane, 5, 30});
       },
       5, "Post", 29.5f},
      {"post's base stretched", false,
       [](Object&, Object&, Object& base, float) {
         // The post is a unit box on the base. Stretched four times along Z it reaches 2 from its
         // centre at z 20, so its face is at 18.
         base.transform().SetLocalScale({1, 1, 4});
       },
       5, "Post", 18},
  };
  float lane = 0;
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    lane += 10;
    Rigidbody& body = BodyBox("Hull", {lane, 0, 10}, {2, 1, 2});
    body.useGravity = false;
    body.isKinematic = c.kinematicHull;
    Object& mount = engine().CreateObject("Mount", &body.transform());
    mount.transform().SetLocalPosition({0, 2, 0});
    engine().CreateObject("Turret", &mount.transform()).AddComponent<SphereCollider>().radius = 0.5f;
    Object& base = engine().CreateObject("Base");
    base.transform().SetPosition({lane, 5, 20});
    engine().CreateObject("Post", &base.transform()).AddComponent<BoxCollider>();
    // These steps let the world read everything once and find it unchanged. Without them the
    // change would be part of the first reading and the test would prove nothing about later ones.
    FixedSteps(5);

    c.change(body.gameObject(), mount, base, lane);
    // One step is all a change may take to reach the ray.
    FixedSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({lane, c.rayHeight, 0}, {0, 0, 1}, hit, 50));
    EXPECT_EQ(hit.gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.05f);
  }
}

// The world looks at a collider's shape again only after one of its settings was assigned; each
// setting game code changes after some quiet steps must still reach Bullet, on a static collider, on
// a body's own collider and on a collider below a body. Each case has a lane of its own along X with
// a backstop wall at z 30.
struct ReshapeCase {
  // Unlike MoveCase this uses std::function, because some of the builders and changes capture the
  // test, the helper or the mesh. The collider that build returns is the one change is given, so
  // the casts in change must match the type built.
  const char* what;
  std::function<Collider&(Object& lane)> build;  // the object stands at z 10
  std::function<void(Collider&)> change;
  float rayHeight;
  const char* expected;
  float distance;
};

TEST_F(PhysicsWorldTest, RaysFindWhatGameCodeReshapedAfterQuietSteps) {
  // Gives the lane's object a body without gravity, so that it stays at its height through the
  // quiet steps and rays keep meeting it.
  auto floating = [this](Object& lane, Vector3 size) -> Rigidbody& {
    Rigidbody& body = lane.AddComponent<Rigidbody>();
    body.useGravity = false;
    lane.AddComponent<BoxCollider>().size = size;
    return body;
  };
  // The slab lies 2 behind its object's origin, which puts it at z 12 in the lane. The collider
  // starts with no mesh at all, so this case also covers steps run on an empty mesh collider.
  auto slab = std::make_shared<TriangleMesh>();
  slab->vertices = {{-2, -2, 2}, {2, -2, 2}, {2, 2, 2}, {-2, 2, 2}};
  slab->indices = {0, 2, 1, 0, 3, 2};
  // The object stands at z 10, so the expected distances follow from the new setting: a box 4 deep
  // is met at 10 - 2 = 8, and a unit box whose centre moves by -3 at 7 - 0.5 = 6.5. A collider
  // made a trigger lets the ray through to the backstop's face at 30 - 0.5 = 29.5.
  const ReshapeCase cases[] = {
      {"wall made deeper", [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).size = {1, 1, 4};
       },
       0, "Lane", 8},
      {"wall's centre moved", [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).center = {0, 0, -3};
       },
       0, "Lane", 6.5f},
      {"wall made a trigger", [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
       [](Collider& c) { c.isTrigger = true; }, 0, "Back", 29.5f},
      {"trigger made solid",
       [](Object& o) -> Collider& {
         auto& box = o.AddComponent<BoxCollider>();
         box.isTrigger = true;
         return box;
       },
       [](Collider& c) { c.isTrigger = false; }, 0, "Lane", 9.5f},
      {"ball grown", [](Object& o) -> Collider& { return o.AddComponent<SphereCollider>(); },
       [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2; }, 0, "Lane", 8},
      {"capsule turned along the ray",
       [](Object& o) -> Collider& {
         // With height 4 the capsule reaches 2 from its centre along its axis, so turning that
         // axis to Z brings the surface to z 8.
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.height = 4;
         return capsule;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 2; }, 0, "Lane", 8},
      {"capsule lengthened along the ray",
       [](Object& o) -> Collider& {
         // Already lying along Z, so raising the height from 4 to 6 would move the surface from 8
         // to 7. Here only the height is assigned after the quiet steps.
         auto& capsule = o.AddComponent<CapsuleCollider>();
         capsule.direction = 2;
         return capsule;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 6; }, 0, "Lane", 7},
      {"mesh given", [](Object& o) -> Collider& { return o.AddComponent<MeshCollider>(); },
       [&](Collider& c) { static_cast<MeshCollider&>(c).sharedMesh = slab; }, 0, "Lane", 12},
      {"body's own box made deeper",
       [&](Object& o) -> Collider& {
         // The helper returns the body, while the case needs the collider that was added with it.
         // At depth 6 the box's face is at 10 - 3 = 7.
         floating(o, {2, 1, 2});
         return *o.GetComponent<BoxCollider>();
       },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).size = {2, 1, 6};
       },
       0, "Lane", 7},
      {"turret below a body grown",
       [&](Object& o) -> Collider& {
         // The turret is 2 above the hull, whose top is at 0.5, so a ray at height 2 meets the
         // turret alone. With radius 1.5 its near side is at 8.5.
         floating(o, {2, 1, 2});
         Object& turret = engine().CreateObject("Turret", &o.transform());
         turret.transform().SetLocalPosition({0, 2, 0});
         return turret.AddComponent<SphereCollider>();
       },
       [](Collider& c) { static_cast<SphereCollider&>(c).radius = 1.5f; }, 2, "Turret", 8.5f},
      {"turret below a body made a trigger",
       [&](Object& o) -> Collider& {
         floating(o, {2, 1, 2});
         Object& turret = engine().CreateObject("Turret", &o.transform());
         turret.transform().SetLocalPosition({0, 2, 0});
         return turret.AddComponent<SphereCollider>();
       },
       [](Collider& c) { c.isTrigger = true; }, 2, "Back", 29.5f},
  };
  float lane = 0;
  for (const ReshapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    lane += 10;
    // The backstop is 6 high and centred on height 0, so it also catches the rays at height 2 that
    // pass through a turret made a trigger.
    StaticBox("Back", {lane, 0, 30}, {4, 6, 1});
    Object& object = engine().CreateObject("Lane");
    object.transform().SetPosition({lane, 0, 10});
    Collider& collider = c.build(object);
    FixedSteps(5);

    c.change(collider);
    FixedSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({lane, c.rayHeight, 0}, {0, 0, 1}, hit, 50));
    EXPECT_EQ(hit.gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.05f);
  }
}

// Rays read the trigger flag from the collider itself; what Bullet does with it shows in contacts. A
// ball rests on a floor; the floor's flag flips after quiet steps.
TEST_F(PhysicsWorldTest, AFloorMadeATriggerLetsARestingBallFallThrough) {
  // The first flag holds while the quiet steps run and the second is assigned after them. The last
  // row assigns the same value again, which must not disturb the ball at rest.
  const struct {
    const char* what;
    bool triggerFirst;
    bool thenTrigger;
    bool fallsThrough;
  } cases[] = {
      {"floor made a trigger", false, true, true},
      {"trigger floor made solid again before the ball reaches it", true, false, false},
      {"floor's flag assigned again unchanged", false, false, false},
  };
  float lane = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lane += 20;
    Object& floor = StaticBox("Floor", {lane, 0, 0}, {10, 1, 10});
    auto& box = *floor.GetComponent<BoxCollider>();
    box.isTrigger = c.triggerFirst;
    Object& ball = engine().CreateObject("Ball");
    // The floor's top is at 0.5. Over a solid floor the ball starts low and gets 50 steps to
    // settle; over a trigger floor it starts at 5 and gets a single step, so that the floor is
    // solid again long before the ball arrives.
    ball.transform().SetPosition({lane, c.triggerFirst ? 5.0f : 1.0f, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    FixedSteps(c.triggerFirst ? 1 : 50);

    box.isTrigger = c.thenTrigger;
    FixedSteps(100);
    // Two seconds of free fall cover about 19 units, so a ball that passes through ends far below
    // -2, while one held by the floor stays above it.
    EXPECT_EQ(ball.transform().position().y < -2, c.fallsThrough) << ball.transform().position().y;
  }
}

TEST_F(PhysicsWorldTest, AStaticColliderReshapedInPlaceStalesTheBakedGeometryOnlyWhenItsShapeDiffers) {
  Object& wall = StaticBox("Wall", {0, 0, 10}, {4, 4, 1});
  auto& box = *wall.GetComponent<BoxCollider>();
  PhysicsWorld& world = *Physics::World();
  FixedSteps(2);
  // Read after two steps, so that the wall's own arrival is already counted and any later
  // difference comes from the assignments below.
  const uint64_t built = world.staticGeometryVersion();

  // Assigning makes the world look at the shape again, but the version must follow the comparison
  // of shapes and not the assignment; otherwise whatever is baked from static geometry would be
  // stale for nothing.
  box.size = Vector3{4, 4, 1};
  FixedSteps(2);
  EXPECT_EQ(world.staticGeometryVersion(), built) << "the same size again changes nothing";

  box.size = Vector3{4, 4, 3};
  FixedSteps(1);
  EXPECT_NE(world.staticGeometryVersion(), built);
}

TEST_F(PhysicsWorldTest, WithoutAWorldEveryRayMisses) {
  // The world goes before the wall is made, so this also covers a collider that is added while
  // there is no world to join.
  engine().RemoveService(typeid(PhysicsWorld));
  StaticBox("Wall", {0, 0, 5}, {4, 4, 1});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
}

// ----- contacts and triggers ------------------------------------------------------------------

// Counts what an object hears, by the name of the other object.
struct ContactLog : Component {
  // Tests read these maps with operator[], which gives 0 for a name never heard, so an expected
  // count of 0 needs no entry.
  std::map<std::string, int> enters, stays, exits, triggerEnters, triggerExits;
  Vector3 lastNormal;
  void OnCollisionEnter(const Collision& c) override {
    ++enters[c.gameObject->name()];
    lastNormal = c.GetContact(0).normal;
  }
  void OnCollisionStay(const Collision& c) override { ++stays[c.gameObject->name()]; }
  void OnCollisionExit(const Collision& c) override {
    // By the time of an exit the two no longer touch, so listeners must not ask for contact 0 here
    // as the enter handler does.
    EXPECT_EQ(c.contactCount(), 0);
    ++exits[c.gameObject->name()];
  }
  void OnTriggerEnter(Collider& other) override { ++triggerEnters[other.gameObject().name()]; }
  void OnTriggerExit(Collider& other) override { ++triggerExits[other.gameObject().name()]; }
};

TEST_F(PhysicsWorldTest, AContactEntersOncePerNewPairStaysAndExits) {
  Object& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto& groundLog = ground.AddComponent<ContactLog>();
  Rigidbody& crate = BodyBox("Crate", {0, 2, 0}, {1, 1, 1});
  auto& crateLog = crate.gameObject().AddComponent<ContactLog>();
  // Starts higher than the crate and 5 to the side, so it lands later and without touching it. The
  // ground must count it as a pair of its own although it is already in contact with the crate.
  Rigidbody& other = BodyBox("Other", {5, 4, 0}, {1, 1, 1});

  FixedSteps(100);
  EXPECT_EQ(crateLog.enters["Ground"], 1);
  EXPECT_GT(crateLog.stays["Ground"], 10);
  EXPECT_EQ(groundLog.enters["Crate"], 1);
  EXPECT_EQ(groundLog.enters["Other"], 1) << "a second pair enters on its own";
  EXPECT_NEAR(crateLog.lastNormal.y, 1, 0.05f) << "the normal points towards the one notified";
  EXPECT_NEAR(groundLog.lastNormal.y, -1, 0.05f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the crate rests on the ground";

  // Lifts the crate well clear of the ground. In the two steps that follow it falls only a few
  // thousandths of a unit, so the pair ends and cannot begin again.
  crate.transform().SetPosition({0, 5, 0});
  FixedSteps(2);
  EXPECT_EQ(crateLog.exits["Ground"], 1);
  EXPECT_EQ(groundLog.exits["Crate"], 1);
  EXPECT_EQ(groundLog.exits["Other"], 0);
  EXPECT_EQ(crateLog.enters["Ground"], 1) << "no enter while apart";
  (void)other;
}

TEST_F(PhysicsWorldTest, ATriggerFiresOnBothSidesOnceAndEndsWhenTheBodyLeaves) {
  Object& gate = StaticBox("Gate", {0, 0, 0}, {4, 1, 4});
  gate.GetComponent<BoxCollider>()->isTrigger = true;
  auto& gateLog = gate.AddComponent<ContactLog>();
  Rigidbody& ball = BodyBox("Ball", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  auto& ballLog = ball.gameObject().AddComponent<ContactLog>();

  // In 1.2 seconds the ball falls about 7 units, from 3 to about -4. It has gone right through the
  // gate, which spans -0.5 to 0.5, so both the enter and the exit have happened.
  FixedSteps(60);
  EXPECT_LT(ball.transform().position().y, -3) << "a trigger does not hold the body up";
  EXPECT_EQ(gateLog.triggerEnters["Ball"], 1);
  EXPECT_EQ(ballLog.triggerEnters["Gate"], 1);
  EXPECT_EQ(gateLog.triggerExits["Ball"], 1);
  EXPECT_TRUE(gateLog.enters.empty()) << "no collision notifications for a trigger";
}

TEST_F(PhysicsWorldTest, ContactsReachTheBodyObjectWhenTheColliderIsOnAChild) {
  StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // The body and the listener are on the tank, while the only collider is on its child. The hull
  // is 1 high and centred on the tank, so the tank comes to rest at 0.5.
  Object& tank = engine().CreateObject("Tank");
  tank.transform().SetPosition({0, 1, 0});
  auto& body = tank.AddComponent<Rigidbody>();
  auto& log = tank.AddComponent<ContactLog>();
  Object& hull = engine().CreateObject("Hull", &tank.transform());
  hull.AddComponent<BoxCollider>().size = {2, 1, 3};

  FixedSteps(50);
  EXPECT_EQ(log.enters["Ground"], 1);
  EXPECT_NEAR(tank.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body.velocity().magnitude(), 0, 0.05f);
}

// Keeps the default in effect, but in a way the class's declarations do not show: the world learns
// only once it ran that nobody listens here.
struct ForwardsStay : Component {
  void OnCollisionStay(const Collision& c) override { Component::OnCollisionStay(c); }
};
struct StayCount : Component {
  int stays = 0;
  void OnCollisionStay(const Collision&) override { ++stays; }
};
// The override is private here, so code outside the class cannot name it, though a virtual call
// still reaches it. That is the other way a listener can escape a check made on the class's
// declarations.
class HiddenStayCount : public Component {
  void OnCollisionStay(const Collision&) override { ++stays; }

 public:
  int stays = 0;
};

// A resting pair that nobody listened to for many steps: whoever joins later hears it from the next
// step on, and so does a listener that joins after the first one left.
TEST_F(PhysicsWorldTest, AListenerThatJoinsAQuietRestingPairHearsItsStays) {
  struct Row {
    const char* where;
    bool onGround;
    bool hidden;
  };
  const Row rows[] = {
      {"on the ground", true, false},
      {"on the crate", false, false},
      {"on the ground, its hook out of view", true, true},
      {"on the crate, its hook out of view", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    Object& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.AddComponent<ForwardsStay>();
    // Placed exactly at its resting height, so the pair touches from the start and the 30 steps
    // below are spent at rest with no real listener.
    Rigidbody& crate = BodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.gameObject().AddComponent<ForwardsStay>();
    FixedSteps(30);
    Object& host = row.onGround ? ground : crate.gameObject();
    // The cast relies on row.hidden having picked the same type in join below; the two must stay
    // in step.
    auto heard = [&](Component& c) {
      return row.hidden ? static_cast<HiddenStayCount&>(c).stays : static_cast<StayCount&>(c).stays;
    };
    auto join = [&]() -> Component& {
      if (row.hidden) return host.AddComponent<HiddenStayCount>();
      return host.AddComponent<StayCount>();
    };
    Component& first = join();
    FixedSteps(5);
    // Exactly one stay for each step: the first step after joining must already count, and no step
    // may count twice.
    EXPECT_EQ(heard(first), 5);
    Destroy(first);
    // Steps without a listener let the world go quiet about this pair again before the second one
    // joins.
    FixedSteps(5);
    Component& second = join();
    FixedSteps(5);
    EXPECT_EQ(heard(second), 5) << "a listener that joins after the first one left";
    // The next row builds its ground and crate in the same place, so this pair has to be gone
    // first, and the step lets the world see that.
    Destroy(ground);
    Destroy(crate.gameObject());
    FixedSteps(1);
  }
}

struct SwitchOffOnContact : Component {
  // This takes the collider out of the world while the world is still handing out notifications
  // for the same pair, so the pair must not be used again after the call returns.
  void OnCollisionEnter(const Collision&) override { gameObject().SetActive(false); }
};

TEST_F(PhysicsWorldTest, AnObjectSwitchedOffInsideItsNotificationLeavesQuietly) {
  // The ground joined first, so it hears of the landing first, and switches itself off.
  Object& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  ground.AddComponent<SwitchOffOnContact>();
  Rigidbody& crate = BodyBox("Crate", {0, 1, 0}, {1, 1, 1});
  auto& crateLog = crate.gameObject().AddComponent<ContactLog>();
  FixedSteps(60);
  EXPECT_FALSE(ground.activeSelf());
  EXPECT_EQ(crateLog.enters["Ground"], 0) << "the crate hears nothing from a collider already gone";
  EXPECT_EQ(crateLog.exits["Ground"], 0);
  EXPECT_LT(crate.transform().position().y, -1) << "and falls on through where the ground was";
  // What remains is the crate's collider; the ground's has left the world and not merely stopped
  // colliding.
  EXPECT_EQ(engine().Service<PhysicsWorld>()->colliderCount(), 1);
}

struct SwitchOffAndOnOnContact : Component {
  int enters = 0;
  void OnCollisionEnter(const Collision&) override {
    ++enters;
    // The collider ends up active, just as before, so a check of its state after the call would
    // see no difference. The world has to know that it left in between.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
  }
};

// The same collider leaves and joins again inside its notification: the pair it left is over, and the
// collider that joined again meets the crate as a new pair.
TEST_F(PhysicsWorldTest, AColliderThatLeavesAndRejoinsInsideItsNotificationStartsAFreshPair) {
  // The ground joined first, so it hears of each new pair before the crate does.
  Object& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto& flicker = ground.AddComponent<SwitchOffAndOnOnContact>();
  Rigidbody& crate = BodyBox("Crate", {0, 1, 0}, {1, 1, 1});
  auto& crateLog = crate.gameObject().AddComponent<ContactLog>();
  // Steps one at a time and stops at the first contact, so that the checks below see the state
  // right after that step. The limit of 60 ends the loop if the crate never lands.
  for (int step = 0; step < 60 && flicker.enters == 0; ++step) FixedSteps(1);
  ASSERT_EQ(flicker.enters, 1);
  EXPECT_EQ(crateLog.enters["Ground"], 0) << "the crate hears nothing from the pair whose ground has left";
  FixedSteps(1);
  // The ground came back later than the crate, so now the crate hears first.
  EXPECT_EQ(crateLog.enters["Ground"], 1) << "the ground that joined again meets the crate as a new pair";
  EXPECT_EQ(flicker.enters, 2);
  EXPECT_EQ(crateLog.exits["Ground"], 0) << "a pair that ended by leaving ends without a word";
  EXPECT_EQ(engine().Service<PhysicsWorld>()->colliderCount(), 2);
}

// The body of a resting crate is taken away (its collider stays, now static): the pair that ends
// names no body any more, and the crate's collider hears the exit without the removed body.
TEST_F(PhysicsWorldTest, ABodyRemovedWhileTouchingEndsItsPairWithoutIt) {
  Object& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto& groundLog = ground.AddComponent<ContactLog>();
  Rigidbody& crate = BodyBox("Crate", {0, 1, 0}, {1, 1, 1});
  // Taken now because the body is destroyed below while its object lives on and still has to be
  // moved.
  Object& crateObject = crate.gameObject();
  FixedSteps(30);
  ASSERT_EQ(groundLog.enters["Crate"], 1);
  struct BodyCheck : Component {
    int exits = 0;
    void OnCollisionExit(const Collision& c) override {
      EXPECT_EQ(c.rigidbody, nullptr);
      ++exits;
    }
  };
  // Added after the landing, so it hears the exit of a pair whose start it never saw.
  auto& check = ground.AddComponent<BodyCheck>();
  // Destroys the body component and not the object. The step after it lets the world turn the
  // collider into a static one before the transform lifts it off the ground.
  Destroy(crate);
  FixedSteps(1);
  crateObject.transform().SetPosition({0, 5, 0});
  FixedSteps(2);
  EXPECT_EQ(groundLog.exits["Crate"], 1);
  EXPECT_EQ(check.exits, 1);
}

// ----- constraints, impulses, velocities -------------------------------------------------------

TEST_F(PhysicsWorldTest, FreezingPositionAlongZHoldsAgainstVelocityAndImpulsesUntilCleared) {
  // Ties the bare 8 cast below to the named flag, so renumbering the enum breaks the build and not
  // the behaviour.
  static_assert(static_cast<int>(RigidbodyConstraints::FreezePositionZ) == 8);
  Rigidbody& body = BodyBox("Wreck", {0, 10, 3}, {1, 1, 1});
  body.useGravity = false;
  body.constraints = static_cast<RigidbodyConstraints>(8);
  body.SetVelocity({1, 0, 4});
  FixedSteps(10);
  body.AddForce({0, 0, 50}, ForceMode::Impulse);
  // Without the constraint the velocity of 4 alone would carry the body from z 3 to z 7 in this
  // second, and the impulse much further. The exact comparison below allows no drift at all.
  body.AddForce({0, 0, 500}, ForceMode::Force);
  FixedSteps(40);
  EXPECT_FLOAT_EQ(body.transform().position().z, 3);
  EXPECT_NEAR(body.transform().position().x, 1, 0.02f) << "the other axes move freely";

  body.constraints = RigidbodyConstraints::None;
  // One second at speed 5 leads from 3 to 8. Landing there also shows that the pushes made while
  // the axis was frozen were dropped, not saved up for later.
  body.AddForce({0, 0, 5}, ForceMode::VelocityChange);
  FixedSteps(50);
  EXPECT_NEAR(body.transform().position().z, 8, 0.1f);
}

TEST_F(PhysicsWorldTest, AnImpulseChangesTheVelocityByImpulseOverMass) {
  struct Case {
    float mass;
    Vector3 impulse;
  };
  // The impulse over the mass is the change in velocity: 8 on a mass of 4 adds 2, and -100000 on
  // 2500 adds -40. The range covers light objects as well as heavy ones.
  const Case cases[] = {{1, {3, 0, 0}}, {4, {0, 8, 0}}, {2500, {0, 0, -100000}}, {0.5f, {1, 1, 1}}};
  for (const Case& c : cases) {
    Rigidbody& body = BodyBox("Tank", {0, 100, 0}, {1, 1, 1}, c.mass);
    body.useGravity = false;
    body.SetVelocity({1, 0, 0});
    FixedSteps(1);
    body.AddForce(c.impulse, ForceMode::Impulse);
    Vector3 expected = Vector3{1, 0, 0} + c.impulse / c.mass;
    // Read with no step in between, so an impulse must show in the velocity at once.
    Vector3 v = body.velocity();
    // The tolerance grows with the expected value, 0.04 for a speed of 40, because floats lose
    // absolute precision as they grow. Below 1 it stays at 0.001.
    EXPECT_NEAR(v.x, expected.x, 1e-3f * std::max(1.0f, std::fabs(expected.x))) << c.mass;
    EXPECT_NEAR(v.y, expected.y, 1e-3f * std::max(1.0f, std::fabs(expected.y))) << c.mass;
    EXPECT_NEAR(v.z, expected.z, 1e-3f * std::max(1.0f, std::fabs(expected.z))) << c.mass;
    Destroy(body.gameObject());
    FixedSteps(1);
  }
}

TEST_F(PhysicsWorldTest, GravityPullsOnlyBodiesThatUseIt) {
  Rigidbody& falling = BodyBox("Falling", {0, 100, 0}, {1, 1, 1});
  Rigidbody& floating = BodyBox("Floating", {5, 100, 0}, {1, 1, 1});
  floating.useGravity = false;
  FixedSteps(50);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.05f);
  // Moving in fixed steps lands slightly lower than the exact formula, by about 0.1 after 50
  // steps, which the tolerance of 0.2 takes in.
  EXPECT_NEAR(falling.transform().position().y, 100 - 0.5f * 9.81f, 0.2f);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 100);
}

// Settings are handed to Bullet only when they change; a change in the middle of a flight must
// still take effect from the next step on. Half a second before the change, one second after.
struct SettingCase {
  const char* what;
  bool gravityBefore;
  void (*change)(Rigidbody& body);
  Vector3 velocity;
  float tolerance;
};

TEST_F(PhysicsWorldTest, SettingsChangedInFlightTakeEffect) {
  // Gravity acts for half a second before the change and one second after it, as each row allows.
  // Switched on late it gives -9.81, switched off -4.905, and doubled -4.905 - 19.62 = -24.525.
  // The heavier body must still reach -14.715, since mass does not change how fast things fall.
  const SettingCase cases[] = {
      {"gravity switched on", false, [](Rigidbody& body) { body.useGravity = true; }, {4, -9.81f, 0}, 0.05f},
      {"gravity switched off", true, [](Rigidbody& body) { body.useGravity = false; }, {4, -4.905f, 0}, 0.05f},
      {"heavier while falling", true, [](Rigidbody& body) { body.mass = 25; }, {4, -14.715f, 0}, 0.05f},
      {"the world's gravity doubled",
       true,
       [](Rigidbody&) {
         Physics::SetGravity({0, -19.62f, 0});
       },
       {4, -24.525f, 0},
       0.1f},
      {"drag raised", false, [](Rigidbody& body) { body.drag = 5; }, {4 * std::exp(-5.0f), 0, 0}, 0.01f},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One case changes the gravity of the whole world, so each case starts by setting it back.
    Physics::SetGravity({0, -9.81f, 0});
    Rigidbody& body = BodyBox("Crate", {0, 100, 0}, {1, 1, 1});
    body.useGravity = c.gravityBefore;
    body.SetVelocity({4, 0, 0});
    FixedSteps(25);
    c.change(body);
    FixedSteps(50);
    Vector3 v = body.velocity();
    EXPECT_NEAR(v.x, c.velocity.x, c.tolerance);
    EXPECT_NEAR(v.y, c.velocity.y, c.tolerance);
    EXPECT_NEAR(v.z, c.velocity.z, c.tolerance);
    Destroy(body.gameObject());
    FixedSteps(1);
  }
}

TEST_F(PhysicsWorldTest, AVelocitySetBeforeTheBodyJoinsIsKeptAndAKinematicBodyFollowsItsTransform) {
  // Inside the construction bracket the velocity is set before the body joins the world, so it has
  // to be kept and handed over on joining. Half a second at speed 10 then gives z 5.
  engine().BeginConstruction();
  Rigidbody& body = BodyBox("Shot", {0, 50, 0}, {0.2f, 0.2f, 0.2f});
  body.useGravity = false;
  body.SetVelocity({0, 0, 10});
  engine().EndConstruction();
  Rigidbody& lift = BodyBox("Lift", {10, 0, 0}, {1, 1, 1});
  lift.isKinematic = true;
  FixedSteps(25);
  EXPECT_NEAR(body.transform().position().z, 5, 0.05f);
  EXPECT_FLOAT_EQ(lift.transform().position().y, 0) << "a kinematic body does not fall";
}

}  // namespace
}  // namespace tf::testing
