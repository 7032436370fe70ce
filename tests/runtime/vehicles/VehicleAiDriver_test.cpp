// The AI driver on real physics and navigation: chasing, keeping the last destination, the obstacle
// rays and the order of its step.
#include <gtest/gtest.h>

#include <map>

#include "VehicleFixture.h"

namespace tf::testing {
namespace {

using VehicleAiDriverTest = VehicleFixture;

// Open ground for 45 units ahead (+Z), clear of the blocks to either side.
constexpr Vector3 kStart{-15, kTestTankRideHeight, -50};

// The target is no more than a tagged position. It has no collider or body, so neither the
// obstacle rays nor the tank can run into it.
Object& Target(Engine& engine, Vector3 at) {
  Object& target = engine.CreateObject("Player");
  target.SetTag("PlayerCar");
  target.transform().SetPosition(at);
  return target;
}

TEST_F(VehicleAiDriverTest, DefaultsAreTheGameSettings) {
  Object& tank = BuildTestTank(engine(), "Enemy", kStart, {}, {.aiDriver = true});
  auto* driver = tank.GetComponent<VehicleAiDriver>();
  // The enum values are pinned as plain integers, so reordering the enum fails here even though
  // the code would still compile.
  EXPECT_EQ(static_cast<int>(VehicleAiDriver::AIType::FollowWaypoints), 0);
  EXPECT_EQ(static_cast<int>(VehicleAiDriver::AIType::ChasePlayer), 1);
  EXPECT_EQ(driver->wideRayLength, 20);
  EXPECT_EQ(driver->tightRayLength, 20);
  EXPECT_EQ(driver->sideRayLength, 3);
  EXPECT_EQ(driver->obstacleLayers, Layers::kAll);
}

TEST_F(VehicleAiDriverTest, InChaseModeItClosesOnATargetWithinTwentyUnits) {
  // A target dead astern gives the steering formula no sideways part at first; the driver must
  // still turn round for it.
  struct Case {
    const char* where;
    Vector3 target;
    // A heading of 180 turns the tank's back on a target 12 units away along +Z. The other target
    // is about 18 units off, 10 across and 15 ahead, so both are inside the chase range of 20.
    float headingDeg;
  } cases[] = {
      {"ahead and to the right", {-5, 0, -35}, 0},
      {"straight behind", {-15, 0, -38}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Object& target = Target(engine(), c.target);
    Object& tank = BuildTestTank(engine(), "Enemy", kStart, Quaternion::Euler(0, c.headingDeg, 0), {.aiDriver = true});
    auto* driver = tank.GetComponent<VehicleAiDriver>();
    Advance(0.1f);
    EXPECT_EQ(driver->chaseTarget.get(), &target) << "found by its tag";
    EXPECT_LT(driver->distanceToTarget, 20);
    Advance(10);
    // The distance leaves height out, because the target lies at 0 and the tank's position at its
    // ride height.
    EXPECT_LT(FlatDistance(Position(tank), Position(target)), 6);
    EXPECT_GT(tank.transform().up().y, 0.95f);
    // A target left behind would share its tag with the next row's, and the driver might then find
    // the wrong one.
    Destroy(tank);
    Destroy(target);
    Advance(0.1f);
  }
}

TEST(VehicleAiDriverSteer, SteersByOneAndAHalfTimesTheSidewaysPartAlsoForAWayBehind) {
  struct Case {
    Vector3 local;  // desired velocity in the vehicle's frame
    // The expected value is 1.5 times local.x, held between -1 and 1: 0.4 gives 0.6, while 3 gives
    // 4.5 and is cut to 1. local.z takes no part, so a way straight behind gives 0 and the formula
    // alone cannot turn the tank round.
    float steer;
  };
  const Case cases[] = {
      {{0, 0, 4}, 0},        {{0.4f, 0, 4}, 0.6f},    {{-0.4f, 0, 4}, -0.6f},   {{3, 0, 3}, 1},
      {{-3, 0, 0}, -1},      {{0.5f, 0, -2}, 0.75f},  {{-0.3f, 0, -1}, -0.45f}, {{0, 0, -4}, 0},
      {{0.2f, 0, -4}, 0.3f}, {{-0.2f, 0, -4}, -0.3f}, {{0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(VehicleAiDriver::DestinationSteer(c.local), c.steer, 1e-5f)
        << "desired " << c.local.x << ", " << c.local.z;
  }
}

TEST_F(VehicleAiDriverTest, ATargetTwentyUnitsOrMoreAwayLeavesTheDestinationAsItWas) {
  Object& target = Target(engine(), {-15, 0, -20});  // 30 units ahead
  Object& tank = BuildTestTank(engine(), "Enemy", kStart, {}, {.aiDriver = true});
  auto* driver = tank.GetComponent<VehicleAiDriver>();
  Advance(2);
  EXPECT_FALSE(driver->agent()->hasDestination()) << "no destination before the first approach";
  EXPECT_LT(FlatDistance(Position(tank), kStart), 0.3f) << "and no driving";

  // Moving the target inside the range is what gives the agent its first destination.
  target.transform().SetPosition({-15, 0, -38});  // 12 ahead: chased
  Advance(0.2f);
  ASSERT_TRUE(driver->agent()->hasDestination());
  Vector3 approached = driver->agent()->destination();
  EXPECT_LT(FlatDistance(approached, {-15, 0, -38}), 0.6f);

  target.transform().SetPosition({40, 0, 40});  // far away again
  Advance(1);
  // An exact comparison: out of range, the destination must be left untouched and not merely stay
  // close.
  EXPECT_EQ(driver->agent()->destination(), approached);
  Advance(6);
  EXPECT_LT(FlatDistance(Position(tank), approached), 6) << "it drives on to where the target was";
}

// A driver with the game's hooks: records what each obstacle ray met.
struct RecordingDriver : VehicleAiDriver {
  // Entries stay until the test clears them, and a later hit on the same ray replaces the earlier
  // name.
  std::map<ObstacleRay, std::string> hits;
  int steps = 0;
  void OnObstacleRay(ObstacleRay ray, const RaycastHit* hit) override {
    // Counting a single ray, whether it hit or not, makes steps count passes over the rays and not
    // calls of the hook.
    if (ray == ObstacleRay::WideRight) ++steps;
    // A null hit means that the ray met nothing, so only rays that struck something get an entry.
    if (hit) hits[ray] = hit->gameObject().name();
  }
};

TEST_F(VehicleAiDriverTest, OnlyTheRayOnTheWallsSideMeetsItAndSteersAwayFromIt) {
  engine().BeginConstruction();
  Object& tank = BuildTestTank(engine(), "Enemy", kStart, {}, {.aiDriver = true});
  // The tank comes with the stock driver. It has to go before the recording one is added, or two
  // drivers would steer the same tank.
  Destroy(*tank.GetComponent<VehicleAiDriver>());
  auto& driver = tank.AddComponent<RecordingDriver>();
  engine().EndConstruction();
  // A wall 2.5 units to the right of the tank's centre, within the side ray's 3.
  BuildArenaBox(engine(), "RightWall", nullptr, {kStart.x + 3, 1.5f, kStart.z}, {1, 3, 6}, "Untagged",
                Layers::kDefault);
  // Two single fixed steps leave the tank almost where it was built, so the side ray still
  // measures about 2.5 units.
  engine().Step(1, Time::fixedDeltaTime());
  engine().Step(1, Time::fixedDeltaTime());

  ASSERT_GT(driver.steps, 0);
  // The size is checked before the lookup below, since [] on a map adds an entry for a missing
  // key.
  EXPECT_EQ(driver.hits.size(), 1u);
  EXPECT_EQ(driver.hits[ObstacleRay::SideRight], "RightWall");
  // The push fades with distance, from -10 at touching to 0 at the ray's full 3 units. At 2.5 that
  // gives about -1.67.
  EXPECT_NEAR(driver.avoidanceSteer, Mathf::Lerp(-10, 0, 2.5f / 3), 0.05f);
  EXPECT_LT(driver.inputs.steer, 0) << "steers left, away from the wall";

  // The ground layer is taken out together with the wall's, and the old entries are cleared
  // because they would otherwise still be there after the step.
  driver.obstacleLayers = ~Layers::Mask(Layers::kDefault) & ~Layers::Mask(Layers::kGround);
  driver.hits.clear();
  engine().Step(1, Time::fixedDeltaTime());
  EXPECT_TRUE(driver.hits.empty()) << "the obstacle mask leaves the wall's layer out";
  EXPECT_FLOAT_EQ(driver.avoidanceSteer, 0);
}

TEST_F(VehicleAiDriverTest, TheDriverRestsWhileTheVehicleDoesNotAllowControl) {
  // Ten units ahead is within chase range, so only the missing control can keep the driver idle.
  Target(engine(), {-15, 0, -40});
  engine().BeginConstruction();
  Object& tank = BuildTestTank(engine(), "Enemy", kStart, {}, {.aiDriver = true});
  Destroy(*tank.GetComponent<VehicleAiDriver>());
  auto& driver = tank.AddComponent<RecordingDriver>();
  engine().EndConstruction();
  tank.GetComponent<VehicleController>()->canControl = false;
  Advance(2);
  // No ray was reported at all: the driver skips its step and does not just hold back its inputs.
  EXPECT_EQ(driver.steps, 0);
  EXPECT_FALSE(driver.agent()->hasDestination());
  EXPECT_LT(FlatDistance(Position(tank), kStart), 0.3f);
}

TEST_F(VehicleAiDriverTest, FollowingWaypointsItVisitsThemInTurn) {
  Object& tank = BuildTestTank(engine(), "Enemy", kStart, {}, {.aiDriver = true});
  auto* driver = tank.GetComponent<VehicleAiDriver>();
  driver->aiType = VehicleAiDriver::AIType::FollowWaypoints;
  Object& first = engine().CreateObject("Waypoint1");
  first.transform().SetPosition({-15, 0, -30});
  Object& second = engine().CreateObject("Waypoint2");
  second.transform().SetPosition({5, 0, -30});
  driver->waypoints = {&first, &second};
  Advance(5);
  EXPECT_EQ(driver->currentWaypoint, 1) << "the first one was reached";
  float closest = 1e9f;
  // The loop ends when the index moves on. The cap of 900 frames keeps a tank that never arrives
  // from hanging the test; the check after the loop then fails.
  for (int i = 0; i < 900 && driver->currentWaypoint == 1; ++i) {
    engine().Step();
    closest = std::min(closest, FlatDistance(Position(tank), Position(second)));
  }
  EXPECT_EQ(driver->currentWaypoint, 0) << "then the second, and round again";
  // The distance is sampled once after each step, so a little slack is allowed over the reach
  // itself.
  EXPECT_LE(closest, driver->waypointReach + 0.1f);
}

TEST_F(VehicleAiDriverTest, AStuckVehicleBacksOffAndAnUpturnedOneIsStoodUpright) {
  Object& tank = BuildTestTank(engine(), "Enemy", kStart, {}, {.aiDriver = true});
  auto* driver = tank.GetComponent<VehicleAiDriver>();
  // A heavy crate the navigation mesh knows nothing of (it has a body), right in front of the nose.
  Object& crate =
      BuildArenaBox(engine(), "Crate", nullptr, kStart + Vector3{0, 0.9f, 4}, {6, 3, 2}, "Untagged", Layers::kDefault);
  // Kinematic, so the tank cannot push the crate out of its way.
  crate.AddComponent<Rigidbody>().isKinematic = true;
  Advance(0.1f);
  // Nothing here carries the target's tag, so the destination set by hand stays and draws the tank
  // against the crate.
  driver->agent()->SetDestination(kStart + Vector3{0, 0, 20});
  bool reversed = false;
  for (int i = 0; i < 300 && !reversed; ++i) {
    engine().Step();
    // Reversing is a passing state, so it is looked for after each frame and not once at the end.
    reversed = driver->reversing();
  }
  EXPECT_TRUE(reversed) << "held by the crate for the stuck time";
  Advance(0.5f);
  EXPECT_LT(tank.GetComponent<VehicleController>()->forwardSpeed(), -0.5f) << "backing off";

  Object& upturned = BuildTestTank(engine(), "Upturned", kStart + Vector3{15, 1.5f, 0}, Quaternion::Euler(0, 0, 180),
                                   {.aiDriver = true});
  // With a reset time of 3, the check after two seconds must find the tank still on its back and
  // the one after four must find it upright.
  upturned.GetComponent<VehicleAiDriver>()->resetTime = 3;
  Advance(2);
  ASSERT_LT(upturned.transform().up().y, -0.9f);
  Advance(2);
  EXPECT_GT(upturned.transform().up().y, 0.95f);
}

}  // namespace
}  // namespace tf::testing
