// Crates, the rocket crate spawner, rocket bodies and short-lived objects: what each side gets from
// a crate, which pickups bring a fresh crate, how a crate lands, and how a rocket body bursts.
#include <string>

#include "content/scenes/BattleBuilders.h"
#include "game/battle/AiLauncher.h"
#include "game/battle/AiShield.h"
#include "game/battle/CollectableObject.h"
#include "game/battle/DestroyOnTime.h"
#include "game/battle/EnemyDriver.h"
#include "game/battle/InGamePowerManager.h"
#include "game/battle/PlayerRocket.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "tests/game/battle/BattleFixture.h"

namespace tf::testing {
namespace {

// Plays level 2 in simulated time and checks what pickups, rocket bodies and timed objects do to
// the tanks, the spawner and the sounds. The base fixture stops the enemies' drivers and sets the
// spawner's wait, and the derived fixtures add a rocket to fire or a clear lane to drive in. Some
// tests let physics bring crate and tank together, while others call the collision handlers
// directly with a contact built by hand. Removal is observed through a Ref that turns false once
// its object is gone, usually after a further frame has run.
class PickupTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    StartLevel(2);
    // With their drivers off, the enemies stay where a test expects them and do not wander into a
    // crate.
    for (AiController* enemy : engine().FindObjectsOfType<AiController>()) {
      enemy->GetComponent<EnemyDriver>()->SetEnabled(false);
    }
    // The waits in the tests are built round these 3 seconds: 2.9 and 3.1 straddle them, and 4
    // lies well beyond.
    spawner().nextRocketPowerTime = 3;
  }
  InGamePowerManager& spawner() { return *InGamePowerManager::instance; }
  // Calls off the level's first crate, so that only the test's crates are about.
  void NoFirstCrate() { spawner().CancelInvoke(&InGamePowerManager::InstantiateRocket); }
  // Objects of that name in play (the other levels' set-ups are built too, inactive).
  int Count(const std::string& name) {
    int n = 0;
    for (Object* object : engine().AllObjects()) {
      // The whole && chain is the condition of the ?:, so an object adds 1 only if name, activity
      // and survival all hold.
      n += object->name() == name && object->activeInHierarchy() && !object->isDestroyed() ? 1 : 0;
    }
    return n;
  }
  // Starts the crate 4 units above the tank's position, so physics has to deliver it. Callers wait
  // for the returned Ref to turn false, which tells them the crate was taken.
  Ref<Object> DropCrateOn(Object& tank) {
    return &Instantiate(RocketCrateTemplate(), tank.transform().position() + Vector3{0, 4, 0}, Quaternion::identity());
  }
  // Steps until `done` holds, for at most `seconds` of game time.
  template <class Done>
  bool StepUntil(Done done, float seconds) {
    // The condition is tested before each frame, so one that already holds costs no game time.
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      if (done()) return true;
      Frames(1);
    }
    // Catches a condition that came true in the very last frame of the allowance.
    return done();
  }
  bool NearAMarker(const Object& crate) {
    for (const Ref<Object>& marker : spawner().rocketPosses) {
      Vector3 a = marker->transform().position(), b = crate.transform().position();
      // Height is left out because a crate may still be falling. Each axis is tested by itself, so
      // the area is a square: offsets of 0.4 and 0.4 pass although the distance is about 0.57.
      if (std::abs(a.x - b.x) < 0.5f && std::abs(a.z - b.z) < 0.5f) return true;
    }
    return false;
  }
  // After a rocket pickup: no crate for the spawner's wait, then one at a marker.
  void ExpectNextCrateAfterTheWait() {
    // The wait counts from the pickup. A caller that has already run one frame is at about 2.92 s
    // here and 3.12 s after the next step, still on either side of 3.
    Advance(2.9f);
    EXPECT_EQ(Count("RocketCrate"), 0);
    Advance(0.2f);
    // An ASSERT, because the next line dereferences the crate it looks up.
    ASSERT_EQ(Count("RocketCrate"), 1);
    EXPECT_TRUE(NearAMarker(*engine().FindObject("RocketCrate")));
  }
  AudioSource& pickUpSound() { return *engine().FindObject("pickUpSound")->GetComponent<AudioSource>(); }
  Object& shieldCrate() { return *engine().FindObject("ShieldCrate"); }
  // Calls the handler without physics, so several contacts can fall within one step. Only
  // gameObject is filled in on the contact.
  void Touch(Object& crate, Object& tank) {
    Collision contact;
    contact.gameObject = &tank;
    crate.GetComponent<CollectableObject>()->OnCollisionEnter(contact);
  }
};

TEST_F(PickupTest, FirstRocketCrateDropsInFiveSecondsIntoTheLevelAtAMarker) {
  // 4.9 s and then 5.1 s bracket the five-second mark, which puts the drop within a window of 0.2
  // s.
  Advance(4.9f);
  EXPECT_EQ(Count("RocketCrate"), 0);
  Advance(0.2f);
  ASSERT_EQ(Count("RocketCrate"), 1);
  EXPECT_TRUE(NearAMarker(*engine().FindObject("RocketCrate")));
}

TEST_F(PickupTest, PlayerOutOfRocketsGetsTwoFromACrateAndANewCrateFollows) {
  NoFirstCrate();
  gun().currentAmmo = 0;
  Frames(1);
  EXPECT_TRUE(Active("AmmoOver"));
  Ref<Object> crate = DropCrateOn(*match().playerCar);
  ASSERT_TRUE(StepUntil([&] { return !crate; }, 3));
  EXPECT_EQ(gun().currentAmmo, 2);
  EXPECT_EQ(pickUpSound().playCount(), 1);
  // The empty-gun notice is read a frame after the ammo changes, as it was above when the ammo was
  // set to 0.
  Frames(1);
  EXPECT_FALSE(Active("AmmoOver"));
  ExpectNextCrateAfterTheWait();
}

TEST_F(PickupTest, AnEnemyTakesOneRocketFromACrateAndANewCrateFollows) {
  NoFirstCrate();
  Advance(1.1f);  // past the launcher's first load
  AiLauncher& launcher = *Enemy(1).GetComponent<AiLauncher>();
  // Read after the launcher's own load, so that the difference of one below comes from the crate
  // alone.
  const int before = launcher.bullet;
  Ref<Object> crate = DropCrateOn(Enemy(1).gameObject());
  ASSERT_TRUE(StepUntil([&] { return !crate; }, 3));
  EXPECT_EQ(launcher.bullet, before + 1);
  EXPECT_EQ(pickUpSound().playCount(), 0);
  ExpectNextCrateAfterTheWait();
}

TEST_F(PickupTest, ACrateLandingOnTheGroundShowsItsRocketAndStaysPut) {
  NoFirstCrate();
  Ref<Object> crate = &Instantiate(RocketCrateTemplate(), {-30, 6, 0}, Quaternion::identity());
  auto& pickup = *crate->GetComponent<CollectableObject>();
  EXPECT_TRUE(pickup.box->activeSelf());
  EXPECT_FALSE(pickup.Rocket->activeSelf());
  // The swap from box to rocket is the sign of landing, so the position read just after it is the
  // resting place to compare with.
  ASSERT_TRUE(StepUntil([&] { return pickup.Rocket->activeSelf(); }, 4));
  EXPECT_FALSE(pickup.box->activeSelf());
  Vector3 landed = crate->transform().position();
  Advance(1);
  ASSERT_TRUE(crate);
  EXPECT_LT(Vector3::Distance(crate->transform().position(), landed), 0.05f);
}

TEST_F(PickupTest, AnEnemyOnAShieldCrateRaisesItsShieldAndNoShieldCrateReturns) {
  NoFirstCrate();
  Object& crate = shieldCrate();
  // The plain reference must not be used once the crate is destroyed. This Ref can still be tested
  // then.
  Ref<Object> crateRef = &crate;
  Touch(crate, Enemy(1).gameObject());
  Touch(crate, Enemy(2).gameObject());  // a second tank in the same step finds the crate taken
  EXPECT_TRUE(Enemy(1).gotShield);
  EXPECT_FALSE(Enemy(2).gotShield);
  EXPECT_TRUE(Enemy(1).GetComponent<AiShield>()->carShield->activeSelf());
  // Both touches happen before this frame, while the crate object still exists, and its removal
  // shows only afterwards.
  Frames(1);
  EXPECT_FALSE(crateRef);
  // Longer than the spawner's 3 s, so a crate ordered by this pickup would be in play by now.
  Advance(4);
  EXPECT_EQ(Count("ShieldCrate"), 0);
  EXPECT_EQ(Count("RocketCrate"), 0);
}

TEST_F(PickupTest, ThePlayerOnAShieldCrateOnlyHearsTheSound) {
  NoFirstCrate();
  Object& crate = shieldCrate();
  const int ammo = gun().currentAmmo;
  Touch(crate, *match().playerCar);
  Advance(4);
  EXPECT_EQ(pickUpSound().playCount(), 1);
  EXPECT_EQ(Count("ShieldCrate"), 1);
  EXPECT_EQ(gun().currentAmmo, ammo);
  EXPECT_FALSE(player().gotShield);
  EXPECT_EQ(Count("RocketCrate"), 0);
}

// ----- rocket bodies ---------------------------------------------------------------------------

class PlayerRocketTest : public PickupTest {
 protected:
  // A rocket high over the arena, pointing up, so that it meets nothing unless a test says so.
  PlayerRocket& MakeRocket() {
    Object& rocket = engine().CreateObject("PlayerRocket");
    rocket.transform().SetPosition({0, 30, 0});
    // Forward is straight up, so the up hint has to be another axis: a hint parallel to forward
    // would leave the roll undefined.
    rocket.transform().SetRotation(Quaternion::LookRotation({0, 1, 0}, {0, 0, 1}));
    // Gravity would eat into the climb, and the flight test expects the speed to stay at 50.
    rocket.AddComponent<Rigidbody>().useGravity = false;
    rocket.AddComponent<SphereCollider>().radius = 0.3f;
    rocket.AddComponent<AudioSource>();
    auto& flight = rocket.AddComponent<PlayerRocket>();
    flight.bulletSpeed = 50;
    flight.blastParticle = ExplosionTemplate();
    flight.blastSound = AudioClip::Load("audio/click");
    // The flight's fields are filled in before this first frame, so it already runs with the right
    // speed and effects.
    Frames(1);
    return flight;
  }
  void Hit(PlayerRocket& rocket, Object& other) {
    Collision contact;
    contact.gameObject = &other;
    rocket.OnCollisionEnter(contact);
  }
};

TEST_F(PlayerRocketTest, ItFliesStraightAndIsGoneAfterTwoSeconds) {
  PlayerRocket& rocket = MakeRocket();
  Ref<Object> body = &rocket.gameObject();
  Advance(0.5f);
  EXPECT_NEAR(rocket.GetComponent<Rigidbody>()->velocity().y, 50, 0.01f);
  EXPECT_NEAR(rocket.transform().position().x, 0, 0.01f);
  // With the frame run in MakeRocket this comes to about 1.97 s, just short of two seconds. The
  // next step takes it to about 2.07 s.
  Advance(1.45f);
  EXPECT_TRUE(body);
  Advance(0.1f);
  EXPECT_FALSE(body);
}

TEST_F(PlayerRocketTest, AWallGetsOneBurstAndOneSoundAnEnemyIsBlownUpWithTwo) {
  struct Case {
    bool enemy;
    int sounds;
  };
  // The wall has to come first: Enemy(1) stays dead after its own pass, and the wall pass expects
  // it alive.
  for (const Case c : {Case{false, 1}, Case{true, 2}}) {
    PlayerRocket& rocket = MakeRocket();
    Ref<Object> body = &rocket.gameObject();
    Object& wall = engine().CreateObject("TestWall");
    Object& other = c.enemy ? Enemy(1).gameObject() : wall;
    // Counted anew in each pass, since the burst of the previous pass may still be in play.
    const int explosions = Count("Explosion");
    Hit(rocket, other);
    // Read before the next frame, because the audio source goes with the rocket's body.
    EXPECT_EQ(rocket.GetComponent<AudioSource>()->oneShotCount(), c.sounds);
    EXPECT_EQ(Count("Explosion"), explosions + 1);
    EXPECT_EQ(!Enemy(1).isAlive, c.enemy);
    Frames(1);
    EXPECT_FALSE(body);
  }
  EXPECT_EQ(GameManager::killCount, 1);
}

TEST_F(PlayerRocketTest, TwoEnemiesMetInOneStepAreBothBlownUp) {
  PlayerRocket& rocket = MakeRocket();
  Ref<Object> body = &rocket.gameObject();
  const int explosions = Count("Explosion");
  Hit(rocket, Enemy(1).gameObject());
  // This contact carries the enemy's aiCollider instead of the enemy's own object, so the rocket
  // must find the tank from either.
  Hit(rocket, *Enemy(2).aiCollider);
  EXPECT_FALSE(Enemy(1).isAlive);
  EXPECT_FALSE(Enemy(2).isAlive);
  EXPECT_EQ(GameManager::killCount, 2);
  EXPECT_EQ(Count("Explosion"), explosions + 2);
  // Two sounds for each enemy, as in the single hit, make four.
  EXPECT_EQ(rocket.GetComponent<AudioSource>()->oneShotCount(), 4);
  Frames(1);
  EXPECT_FALSE(body);
}

TEST_F(PlayerRocketTest, ThePlayersOwnTankIsIgnored) {
  PlayerRocket& rocket = MakeRocket();
  Ref<Object> body = &rocket.gameObject();
  Hit(rocket, *match().playerCar);
  Frames(1);
  EXPECT_TRUE(body);
  EXPECT_EQ(rocket.GetComponent<AudioSource>()->oneShotCount(), 0);
}

// Stands the shield crate on the ground `distance` ahead of a tank, the other tanks far off.
class ShieldCrateDriveOverTest : public PickupTest {
 protected:
  void SetUp() override {
    PickupTest::SetUp();
    NoFirstCrate();
    for (AiController* enemy : engine().FindObjectsOfType<AiController>()) {
      enemy->transform().SetPosition({40, enemy->transform().position().y, 40});
    }
    Transform& tank = match().playerCar->transform();
    tank.SetPosition({-40, tank.position().y, -45});
    tank.SetRotation(Quaternion::identity());
    // Hands the moved positions to physics before the next step, which could otherwise work with
    // the old ones.
    Physics::SyncTransforms();
    Frames(30);  // the tank settles on its wheels
  }
  // Moves the crate only in x and z and keeps its height, so it stays on the ground whatever the
  // height of the tank's origin.
  void CrateAhead(const Transform& tank, float distance) {
    Vector3 at = tank.position() + tank.forward() * distance;
    shieldCrate().transform().SetPosition({at.x, shieldCrate().transform().position().y, at.z});
    Physics::SyncTransforms();
  }
};

TEST_F(ShieldCrateDriveOverTest, ThePlayerDrivesStraightOverItHearingOnePickUpAndTheCrateStays) {
  Transform& tank = match().playerCar->transform();
  CrateAhead(tank, 8);
  const Vector3 start = tank.position(), crate = shieldCrate().transform().position();
  InputFeed::KeyDown(KeyCode::W);
  // The dot product is the signed distance past the crate along the tank's heading. It starts near
  // -8 and must exceed 6, so the tank has to cover about 14 units in 6 seconds.
  ASSERT_TRUE(StepUntil([&] { return Vector3::Dot(tank.position() - crate, tank.forward()) > 6; }, 6))
      << "the tank stopped " << Vector3::Distance(tank.position(), start) << " units on, at the crate";
  InputFeed::KeyUp(KeyCode::W);
  EXPECT_EQ(pickUpSound().playCount(), 1);
  EXPECT_EQ(Count("ShieldCrate"), 1);
  EXPECT_LT(Vector3::Distance(shieldCrate().transform().position(), crate), 0.01f);  // nothing pushed it
  EXPECT_FALSE(player().gotShield);
}

TEST_F(ShieldCrateDriveOverTest, AnEnemyDrivingOverItRaisesItsShieldAndTheCrateGoes) {
  AiController& enemy = Enemy(1);
  // Keeps this enemy 20 units to the side of the player and far from the other enemies, so that no
  // other tank reaches the crate.
  enemy.transform().SetPosition({-20, enemy.transform().position().y, -45});
  CrateAhead(enemy.transform(), 0);  // the enemy rolls onto it
  Ref<Object> crate = &shieldCrate();
  ASSERT_TRUE(StepUntil([&] { return !crate; }, 1));
  EXPECT_TRUE(enemy.gotShield);
  EXPECT_EQ(pickUpSound().playCount(), 0);
}

TEST_F(PickupTest, DestroyOnTimeRemovesItsObjectAfterItsTime) {
  Object& effect = engine().CreateObject("Effect");
  effect.AddComponent<DestroyOnTime>().time = 0.5f;
  Ref<Object> ref = &effect;
  // 0.45 s and then 0.55 s fall on either side of the 0.5 s set above.
  Advance(0.45f);
  EXPECT_TRUE(ref);
  Advance(0.1f);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace tf::testing
