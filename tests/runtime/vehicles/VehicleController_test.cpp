// The vehicle controller on real physics: boost and its bar, the engine switch, collision damage.
#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "platform/ui.h"

namespace tf::testing {
namespace {

using VehicleControllerTest = VehicleFixture;

// At x = -40 the way along +Z passes the south-west block, whose nearest face is at x = -33, so a
// tank can drive straight on.
constexpr Vector3 kStart{-40, kTestTankRideHeight, -40};

TEST_F(VehicleControllerTest, BoostSpendsNosForItsDurationRaisesTopSpeedAndShowsOnTheBar) {
  Object& tank = BuildTestTank(engine(), "Tank", kStart);
  auto* vehicle = tank.GetComponent<VehicleController>();
  Object& canvas = CreateCanvas("Hud");
  auto& bar = CreateUiObject("nosBar", &canvas.transform()).AddComponent<Image>();
  vehicle->nosBar = &bar;
  InputFeed::SetAxis("Vertical", 1);
  // The tank first reaches its ordinary top speed, so that the gain measured later comes from the
  // boost alone.
  Advance(2);
  EXPECT_NEAR(tank.GetComponent<TankController>()->forwardSpeed(), 12, 0.5f);

  vehicle->Boost();
  EXPECT_TRUE(vehicle->boosting());
  Advance(1.5f);
  // 12 x 1.6 is 19.2. The limit of 16 is well above what the tank reaches without a boost, yet
  // does not ask for the full speed after 1.5 seconds.
  EXPECT_GT(tank.GetComponent<TankController>()->forwardSpeed(), 16) << "top speed 12 x 1.6 while boosting";
  Advance(0.6f);
  EXPECT_FALSE(vehicle->boosting());
  // 2.1 seconds have passed since Boost(): two of them spend 35 each and the last 0.1 wins back 10
  // x 0.1, which leaves 100 - 70 + 1 = 31.
  EXPECT_NEAR(vehicle->NoS, 100 - 35 * 2 + 10 * 0.1f, 1);
  // The bar shows a share of 100, so 31 left fills about 0.31 of it.
  EXPECT_NEAR(bar.fillAmount, vehicle->NoS / 100, 0.01f);

  vehicle->NoS = 0;
  vehicle->Boost();
  EXPECT_FALSE(vehicle->boosting()) << "no boost on an empty tank";
}

// One row of the damage table. The last field stands for both results of a knock: damage being
// counted and the bumper being moved.
struct DamageCase {
  const char* what;
  bool useDamage;
  float speed;
  bool dented;
};

TEST_F(VehicleControllerTest, AHardKnockDentsNearbyPartsExceptTurretObjectsWhenDamageIsOn) {
  const DamageCase cases[] = {
      {"damage on, hard knock", true, 15, true},
      {"damage off", false, 15, false},
      {"damage on, gentle knock", true, 2, false},
  };
  float x = -20;
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine().BeginConstruction();
    // Nose 5 units short of the centre block's south face (z = -3).
    Object& tank = BuildTestTank(engine(), "Tank", {x, kTestTankRideHeight, -10.5f});
    tank.transform().SetPosition({0, kTestTankRideHeight, -10.5f});
    Object& bumper = engine().CreateObject("Bumper", &tank.transform());
    bumper.transform().SetLocalPosition({0, 0, 2.4f});
    Object& mantle = engine().CreateObject("Mantle", &tank.transform());
    // The mantle sits 0.3 to the side of the bumper and just as far forward, so the same knock
    // reaches both and the tag is what sets it apart.
    mantle.transform().SetLocalPosition({0.3f, 0, 2.4f});
    mantle.SetTag("TurretObject");
    tank.GetComponent<VehicleController>()->useDamage = c.useDamage;
    tank.GetComponent<TankController>()->SetEnabled(false);  // nothing holds it back
    engine().EndConstruction();
    // The speed is set directly, so the force of the knock does not depend on how the tank drives.
    tank.GetComponent<Rigidbody>()->SetVelocity({0, 0, c.speed});
    // The nose is 5 units from the block. At 15 a second it gets there in a third of a second, at
    // 2 a second only after 2.5, so the gentle run needs longer.
    Advance(c.speed > 5 ? 0.8f : 3);

    auto* vehicle = tank.GetComponent<VehicleController>();
    EXPECT_EQ(vehicle->totalDamage > 0, c.dented);
    EXPECT_EQ(bumper.transform().localPosition().z < 2.39f, c.dented) << "pushed back from the block";
    // maximumDamage bounds how far a part moves. Undented rows pass as well, with a shift of 0.
    EXPECT_LE(2.4f - bumper.transform().localPosition().z, vehicle->maximumDamage + 1e-4f);
    EXPECT_EQ(mantle.transform().localPosition(), (Vector3{0.3f, 0, 2.4f})) << "turret objects keep their shape";
    Destroy(tank);
    Advance(0.1f);
    x += 10;
  }
}

TEST_F(VehicleControllerTest, WithItsEngineOffADrivenVehicleHoldsStill) {
  Object& tank = BuildTestTank(engine(), "Tank", kStart, {}, {.aiDriver = true});
  tank.GetComponent<VehicleAiDriver>()->SetEnabled(false);  // the test drives
  auto* vehicle = tank.GetComponent<VehicleController>();
  Advance(0.5f);
  vehicle->engineRunning = false;
  // Full throttle is asked for before and after a short advance, so an engine that is off has to
  // ignore it both times.
  vehicle->Drive({1, 0, 0});
  Advance(0.02f);
  vehicle->Drive({1, 0, 0});
  EXPECT_NEAR(vehicle->forwardSpeed(), 0, 0.05f);
  vehicle->engineRunning = true;
  for (int i = 0; i < 25; ++i) {
    // The input is given afresh before every fixed step, since the driver that would do so is
    // switched off.
    vehicle->Drive({1, 0, 0});
    engine().Step(1, Time::fixedDeltaTime());
  }
  EXPECT_GT(vehicle->forwardSpeed(), 3);
}

}  // namespace
}  // namespace tf::testing
