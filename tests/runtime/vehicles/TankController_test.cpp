// The tank controller on real physics: driving, the turret, the reset, the gun and its fire button,
// and the follow camera.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "platform/ui.h"

namespace tf::testing {
namespace {

using TankControllerTest = VehicleFixture;

// The tank starts at (-40, ride height, -40) facing +Z: open ground for 60 units ahead.
constexpr Vector3 kStart{-40, kTestTankRideHeight, -40};

TEST_F(TankControllerTest, ThePlayersControlsDriveTheTankForwardAndTurnIt) {
  Object& tank = BuildTestTank(engine(), "Tank", kStart);
  Advance(0.5f);  // settle on the ground
  InputFeed::SetAxis("Vertical", 1);
  Advance(2);
  Vector3 after = Position(tank);
  // Two seconds at the full 12 would cover 24 units, so 15 leaves room for getting up to speed.
  EXPECT_GT(after.z - kStart.z, 15) << "accelerates towards its top speed of 12";
  EXPECT_NEAR(after.x, kStart.x, 0.3f) << "straight ahead";
  EXPECT_NEAR(tank.GetComponent<TankController>()->forwardSpeed(), 12, 0.5f);
  EXPECT_GT(tank.transform().up().y, 0.99f);

  // The throttle is let go as the steering starts, so one second of driving shows both the turn
  // and the slowing down.
  InputFeed::SetAxis("Vertical", 0);
  InputFeed::SetAxis("Horizontal", 1);
  Advance(1);
  float heading = Heading(tank);
  EXPECT_GT(heading, 50) << "a full right steer turns at about 70 degrees a second";
  EXPECT_LT(heading, 80);
  EXPECT_LT(std::fabs(tank.GetComponent<TankController>()->forwardSpeed()), 2) << "and the tank rolls to a stop";
}

// One row of the control table: who may drive, what the outside throttle asks for, and whether the
// tank should move. The player's axis is held at 1 in every row, so a tank that stands still has
// ignored it.
struct InputCase {
  const char* what;
  bool canControl;
  bool external;
  float externalThrottle;
  bool moves;
};

TEST_F(TankControllerTest, TheControlsReachTheTankOnlyWhenItCanBeControlledAndIsNotDrivenFromOutside) {
  const InputCase cases[] = {
      {"player's tank", true, false, 0, true},
      {"controls switched off", false, false, 0, false},
      {"external controller idle", true, true, 0, false},
      {"external controller drives", true, true, 1, true},
      {"external controller, controls off", false, true, 1, false},
  };
  int index = 0;
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each tank gets a lane of its own, 10 units from the last: x runs from -45 through -35, -25
    // and -15 to -5.
    Vector3 start{-45.0f + 10 * static_cast<float>(index++), kTestTankRideHeight, -40};
    Object& tank = BuildTestTank(engine(), "Tank", start);
    auto* controller = tank.GetComponent<TankController>();
    controller->canControl = c.canControl;
    controller->externalController = c.external;
    // The outside throttle is set even where nothing outside is driving. The first row thus shows
    // that a stored 0 gives way to the player's axis.
    controller->SetInputs(c.externalThrottle, 0);
    InputFeed::SetAxis("Vertical", 1);
    Advance(1);
    // More than 3 units forward in a second counts as moving, so a tank that merely settles on the
    // ground does not.
    EXPECT_EQ(Position(tank).z - start.z > 3, c.moves);
    // The axis keeps its value until it is set again, so it is released here. The short advance
    // then steps the engine between removing this tank and building the next.
    InputFeed::SetAxis("Vertical", 0);
    Destroy(tank);
    Advance(0.1f);
  }
}

TEST_F(TankControllerTest, TheTurretYawsTowardsTheAimPointAtItsTurnSpeed) {
  Object& tank = BuildTestTank(engine(), "Tank", kStart);
  auto* controller = tank.GetComponent<TankController>();
  // The point lies along +X from a tank facing +Z, which asks for a yaw of 90 degrees. At 45 a
  // second that takes two seconds: the first check falls half way, and the second comes a second
  // after arrival to show that the turret stops there.
  controller->aimPoint = kStart + Vector3{100, 0, 0};  // straight to the right
  controller->hasAimPoint = true;
  controller->turretTurnSpeed = 45;
  Object& turret = tank.transform().Find("Turret")->gameObject();
  Advance(1);
  EXPECT_NEAR(turret.transform().localEulerAngles().y, 45, 2) << "half way after one second";
  Advance(2);
  EXPECT_NEAR(turret.transform().localEulerAngles().y, 90, 0.5f) << "and holds on the aim point";
  // DeltaAngle() compares round the circle, so a heading of 359.9 counts as 0.1 off and not as far
  // from 0.
  EXPECT_NEAR(Mathf::DeltaAngle(Heading(tank), 0), 0, 0.5f) << "the hull does not turn with it";
}

TEST_F(TankControllerTest, ResetStandsATippedTankUprightWhereItIsKeepingItsHeading) {
  // A roll of 175 degrees points the up axis almost straight down (its y is about -0.996), and the
  // extra unit of height gives the tank room to drop onto its back.
  Object& tank = BuildTestTank(engine(), "Tank", kStart + Vector3{0, 1, 0}, Quaternion::Euler(0, 30, 175));
  Advance(2);
  // This has to stop the test: had the tank righted itself in the fall, the checks after the reset
  // would prove nothing.
  ASSERT_LT(tank.transform().up().y, -0.9f) << "the tank lies on its back";
  // The place is taken after the landing, so sliding during the fall does not count against the
  // reset. It is compared in the ground plane because the height has to change.
  Vector3 lying = Position(tank);

  tank.GetComponent<TankController>()->ResetTank();
  Advance(2);
  EXPECT_GT(tank.transform().up().y, 0.99f);
  EXPECT_NEAR(Mathf::DeltaAngle(Heading(tank), 30), 0, 3);
  EXPECT_LT(FlatDistance(Position(tank), lying), 1) << "where it was";
  EXPECT_NEAR(Position(tank).y, kTestTankRideHeight, 0.1f) << "back on its tracks";
}

// ----- the gun ---------------------------------------------------------------------------------

TEST_F(TankControllerTest, TheGunLoadsOnlyWhileTheTankCanBeControlledAndFiresWhenLoadedAndStocked) {
  Object& tank = BuildTestTank(engine(), "Tank", kStart);
  auto* gun = tank.GetComponent<TankGun>();
  auto* controller = tank.GetComponent<TankController>();
  // With a reload of one second, the first 0.5 s is too short to fire. The second with the
  // controls off adds nothing, and another 0.6 s brings the timer to about 1.1, so the next Fire()
  // spends a round.
  gun->ammunition.reloadTime = 1;
  gun->currentAmmo = 2;
  Advance(0.5f);
  gun->Fire();
  EXPECT_EQ(gun->currentAmmo, 2) << "not loaded yet";

  controller->canControl = false;
  float held = gun->loadingTime;
  Advance(1);
  EXPECT_FLOAT_EQ(gun->loadingTime, held) << "no loading while the controls are off";
  controller->canControl = true;
  Advance(0.6f);
  gun->Fire();
  EXPECT_EQ(gun->currentAmmo, 1);
  // The shot puts the timer back to 0, so each later one needs a full second again; hence the
  // waits of 1.1 below.
  EXPECT_FLOAT_EQ(gun->loadingTime, 0);
  EXPECT_TRUE(gun->lastShotHit()) << "the shot along the barrel meets the north wall";
  EXPECT_EQ(gun->lastHit().gameObject().name(), "WallNorth");

  Advance(1.1f);
  gun->Fire();
  // The gun has had time to load again, so only the empty stock can stop this third shot. The
  // count must stay at 0 and not go below it.
  Advance(1.1f);
  gun->Fire();
  EXPECT_EQ(gun->currentAmmo, 0) << "no shot without ammunition";
}

TEST_F(TankControllerTest, RecoilPushesTheTankBackAlongTheBarrel) {
  Object& tank = BuildTestTank(engine(), "Tank", kStart);
  auto* gun = tank.GetComponent<TankGun>();
  gun->ammunition.recoilForce = 3000;                       // 2 units per second on 1500 kg
  tank.GetComponent<TankController>()->canControl = false;  // no tracks holding it still
  gun->loadingTime = 5;
  Advance(0.3f);
  auto* body = tank.GetComponent<Rigidbody>();
  // Recoil is applied by itself and not through Fire(), and the velocity is read with no step in
  // between. That leaves the impulse alone: 3000 / 1500 = 2, negative because the barrel faces +Z.
  gun->ApplyRecoil();
  EXPECT_NEAR(body->velocity().z, -2, 0.05f);
}

TEST_F(TankControllerTest, ShotEffectsComeFromTheSelectedAmmunition) {
  Object& tank = BuildTestTank(engine(), "Tank", kStart);
  auto* gun = tank.GetComponent<TankGun>();
  int smokes = 0;
  // An effect is a name with a factory that makes the object. This factory counts its calls
  // through a reference to a local, so the gun must not call it after the test body has ended.
  gun->ammunition.fireSmoke = {"FireSmoke", [&]() -> Object& {
                                 ++smokes;
                                 return engine().CreateObject("FireSmoke");
                               }};
  // Setting the timer by hand makes the gun loaded without a step, so the muzzle has not moved
  // when the smoke's place is compared with it.
  gun->loadingTime = 5;
  gun->Fire();
  EXPECT_EQ(smokes, 1);
  Object* smoke = engine().FindObject("FireSmoke");
  ASSERT_NE(smoke, nullptr);
  EXPECT_LT(Vector3::Distance(smoke->transform().position(), gun->muzzlePosition()), 1e-3f) << "at the muzzle";
  EXPECT_EQ(engine().FindObject("GroundSmoke"), nullptr) << "no ground smoke in this ammunition";
}

// A gun that the game replaced: counts its shots.
struct CountingGun : TankGun {
  int shots = 0;
  // This replaces the whole shot: neither the timer nor the ammunition is looked at, so each call
  // counts.
  void Fire() override { ++shots; }
};

TEST_F(TankControllerTest, TheFireButtonCallsTheReplacedFireOfTheGunCreatedLast) {
  // This tank brings a gun of its own, so lastCreated() has to move on from it to the player's
  // gun.
  Object& first = BuildTestTank(engine(), "First", kStart);
  Object& player = engine().CreateObject("Player");
  auto& gun = player.AddComponent<CountingGun>();
  EXPECT_EQ(TankGun::lastCreated(), &gun);

  Object& canvas = CreateCanvas("Hud");
  Object& fire = CreateUiObject("FireButton", &canvas.transform());
  auto& button = fire.AddComponent<Button>();
  fire.AddComponent<TankFireButton>();
  // The new button components get a frame before the first click.
  engine().Step();
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(gun.shots, 1);

  // The first tank and its gun are still there, yet lastCreated() must become null: it does not
  // fall back to an older gun.
  Destroy(player);
  engine().Step();
  EXPECT_EQ(TankGun::lastCreated(), nullptr) << "no pointer outlives its gun";
  EXPECT_TRUE(button.Click()) << "a click with no gun does nothing";
  (void)first;
}

// ----- the follow camera ------------------------------------------------------------------------

// A camera whose target choice the game replaced: always the object named "Chosen".
struct ChoosingCamera : TankCamera {
  int asked = 0;
  // The proposed object is ignored. The count tells the test when the camera asks, and the result
  // is null if no object has that name.
  Object* ChooseTarget(Object*) override {
    ++asked;
    return gameObject().engine().FindObject("Chosen");
  }
};

TEST_F(TankControllerTest, TheCameraFollowsBehindItsTargetAndLetsTheGameChooseIt) {
  Object& tank = BuildTestTank(engine(), "Chosen", kStart);
  Object& decoy = engine().CreateObject("Decoy");  // no rigid body
  Object& cameraObject = engine().CreateObject("Cam");
  cameraObject.AddComponent<Camera>();
  auto& follow = cameraObject.AddComponent<ChoosingCamera>();

  // The decoy has no body, so SetTarget() asks ChooseTarget() and takes its answer at once, before
  // any frame has run.
  follow.SetTarget(&decoy);
  EXPECT_EQ(follow.target.get(), &tank);
  EXPECT_EQ(follow.asked, 1);
  // The tank faces +Z, so behind it is towards -Z. No step comes between, so SetTarget() itself
  // has to place the camera.
  Vector3 behind = Position(tank) + Vector3{0, follow.height, -follow.distance};
  EXPECT_LT(Vector3::Distance(cameraObject.transform().position(), behind), 0.01f) << "the view snaps behind it";

  // Writing the field goes round SetTarget(), so this time the swap has to come from the camera's
  // own work in the frame: one step, one more question.
  follow.target = &decoy;  // a target without a body is swapped every frame it is seen
  engine().Step();
  EXPECT_EQ(follow.asked, 2);
  EXPECT_EQ(follow.target.get(), &tank);

  InputFeed::SetAxis("Vertical", 1);
  Advance(3);
  Vector3 camera = cameraObject.transform().position();
  EXPECT_LT(camera.z, Position(tank).z) << "it trails the tank";
  // The extra 3 units allow for the camera lagging behind a moving tank.
  EXPECT_LT(FlatDistance(camera, Position(tank)), follow.distance + 3);
  Vector3 looking = cameraObject.transform().forward();
  EXPECT_GT(looking.z, 0.8f);
  EXPECT_EQ(follow.asked, 2) << "a target with a body is kept";
}

}  // namespace
}  // namespace tf::testing
