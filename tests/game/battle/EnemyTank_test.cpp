// Enemy tanks: health and its bar, the blast and its single kill report, the replacement two
// seconds later, the pickup shield, the rocket stock and its reload, the enemy rocket's impacts and
// the driver's rules on its obstacle rays and navigation.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/BattleBuilders.h"
#include "game/battle/AiLauncher.h"
#include "game/battle/AiManager.h"
#include "game/battle/AiShield.h"
#include "game/battle/EnemyDriver.h"
#include "game/battle/EnemyHealth.h"
#include "game/battle/EnemyRocket.h"
#include "platform/navigation.h"
#include "platform/vehicle_controller.h"
#include "tests/game/battle/BattleFixture.h"

namespace tf::testing {
namespace {

// Puts the enemy tanks of a running battle into exact situations and checks their health, kills,
// replacement, rockets and driving. SetUp starts level 2, and HoldEnemies switches the drivers off
// so that tanks stay where a test puts them; the test then calls Damage, BlastCar, Shoot or
// ObstacleRays itself. The later fixtures add helpers for spawn points, rockets and rays. A moved
// tank or post needs Physics::SyncTransforms before a ray can be relied on to meet it in its new
// place. Kills and score are read from static counters of GameManager.
class EnemyTankTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    StartLevel(2);
  }
  // Keeps every enemy where the test puts it: no driving, no rays, no shots of its own.
  void HoldEnemies() {
    // Just the driver is disabled. The launcher stays on, so the rocket stock, the reloads and the
    // turret go on working in tests that hold the enemies.
    for (AiController* enemy : Enemies()) enemy->GetComponent<EnemyDriver>()->SetEnabled(false);
  }
  std::vector<AiController*> Enemies() { return engine().FindObjectsOfType<AiController>(); }
  int Count(const std::string& name) {
    int n = 0;
    // An object already destroyed can still be in the list, so it is left out of the count.
    for (Object* object : engine().AllObjects()) n += object->name() == name && !object->isDestroyed() ? 1 : 0;
    return n;
  }
  std::vector<bool> Bars(AiController& enemy) {
    return {enemy.bar_1->activeSelf(), enemy.bar_2->activeSelf(), enemy.bar_3->activeSelf()};
  }
};

TEST_F(EnemyTankTest, ThreeRamsRunTheBarDownAndTheThirdDestroysTheTank) {
  AiController& enemy = Enemy(1);
  EXPECT_TRUE(enemy.CompareTag("AiCar"));
  EXPECT_TRUE(enemy.aiCollider->CompareTag("AiCar"));
  EXPECT_EQ(enemy.radarArrow->layer(), Layers::kMiniCamObject);
  EXPECT_FALSE(enemy.blastParticle->activeSelf());
  // Health goes 3, 2, 1, 0, and the bars go out from the third to the first, one with each ram.
  const std::vector<std::vector<bool>> expected = {{true, true, false}, {true, false, false}, {false, false, false}};
  for (const auto& bars : expected) {
    enemy.Damage(1);
    EXPECT_EQ(Bars(enemy), bars) << "health " << enemy.aiHealth;
  }
  EXPECT_FALSE(enemy.isAlive);
  EXPECT_TRUE(enemy.blastParticle->activeSelf());
  EXPECT_FALSE(enemy.GetComponent<EnemyDriver>()->enabled());
  EXPECT_FALSE(enemy.GetComponent<VehicleController>()->enabled());
  EXPECT_EQ(enemy.GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezePositionZ);
  EXPECT_EQ(GameManager::killCount, 1);
  EXPECT_EQ(GameManager::levelScore, GameManager::kScorePerKill);
}

TEST_F(EnemyTankTest, HealthOutsideTheBarsRangeLeavesTheBarAsItIs) {
  AiController& enemy = Enemy(1);
  struct Case {
    int health;
    std::vector<bool> bars;
  };
  // The order of the cases matters, because the bars carry over from one to the next: -1 and 4
  // must leave the single bar set by 1, and 7 must leave the empty bar set by 0.
  const Case cases[] = {{3, {true, true, true}},   {1, {true, false, false}},  {-1, {true, false, false}},
                        {4, {true, false, false}}, {0, {false, false, false}}, {7, {false, false, false}}};
  for (const Case& c : cases) {
    enemy.aiHealth = c.health;
    enemy.CheckHealth();
    EXPECT_EQ(Bars(enemy), c.bars) << "health " << c.health;
  }
}

TEST_F(EnemyTankTest, ShieldTakesRamsButNotBlastsAndDoesNotStretch) {
  HoldEnemies();
  AiController& enemy = Enemy(1);
  auto& shield = *enemy.GetComponent<AiShield>();
  auto& vehicle = *enemy.GetComponent<VehicleController>();
  shield.Shield();
  EXPECT_TRUE(enemy.gotShield);
  EXPECT_TRUE(shield.carShield->activeSelf());
  EXPECT_FALSE(vehicle.useDamage);
  // Rams under the shield still take health and empty the bar, but reaching 0 does not destroy the
  // tank while the shield is up.
  for (int i = 0; i < 3; ++i) enemy.Damage(1);
  EXPECT_EQ(enemy.aiHealth, 0);
  EXPECT_EQ(Bars(enemy), (std::vector<bool>{false, false, false}));
  enemy.BlastCar();  // a gun hit
  EXPECT_TRUE(enemy.isAlive);
  EXPECT_EQ(GameManager::killCount, 0);

  Advance(6);
  shield.Shield();  // a second pickup while up: the first still ends at 10 s
  // This is 10.1 s after the first pickup. Had the second one restarted the clock, the shield
  // would last until 16 s.
  Advance(4.1f);
  EXPECT_FALSE(enemy.gotShield);
  EXPECT_FALSE(shield.carShield->activeSelf());
  EXPECT_TRUE(vehicle.useDamage);
  // The health lost under the shield stays lost, so a single ram takes it from 0 to -1 and
  // finishes the tank.
  enemy.Damage(1);
  EXPECT_EQ(enemy.aiHealth, -1);
  EXPECT_FALSE(enemy.isAlive);
  EXPECT_EQ(GameManager::killCount, 1);
}

TEST_F(EnemyTankTest, KillIsReportedOnceAndAReplacementArrivesTwoSecondsAfterTheBlast) {
  HoldEnemies();
  AiController& enemy = Enemy(1);
  Object& wreck = enemy.gameObject();
  const size_t before = Enemies().size();
  enemy.BlastCar();
  enemy.BlastCar();  // a second rocket in the same step
  enemy.Damage(1);
  EXPECT_EQ(GameManager::killCount, 1);
  // The Ref turns false once the wreck is gone, whereas the plain reference could not be used to
  // ask.
  Ref<Object> wreckRef = &wreck;
  // The steps add up to 1.65, 1.75, 1.95 and 2.05 s after the blast. The wreck goes between the
  // first two and the replacement comes between the last two.
  Advance(1.65f);
  EXPECT_TRUE(wreckRef);
  Advance(0.1f);
  EXPECT_FALSE(wreckRef);
  EXPECT_EQ(Enemies().size(), before - 1);
  Advance(0.2f);
  EXPECT_EQ(Enemies().size(), before - 1);
  Advance(0.1f);
  ASSERT_EQ(Enemies().size(), before);

  AiController* fresh = nullptr;
  // The replacement is told apart by having no parent, unlike the enemies placed with the level.
  for (AiController* e : Enemies()) fresh = e->gameObject().transform().parent() == nullptr ? e : fresh;
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->isAlive);
  EXPECT_EQ(fresh->aiHealth, 3);
  bool atASpawnPoint = false;
  // The choice of point is left to the spawner, so standing near any one of them is enough.
  for (const Ref<Object>& point : AiManager::_instance->aiPosses) {
    atASpawnPoint |= Vector3::Distance(point->transform().position(), fresh->transform().position()) < 1.5f;
  }
  EXPECT_TRUE(atASpawnPoint);
}

// The spawner's points with tanks parked on some of them: every enemy of the level and the player
// stand on a taken point, and a fresh enemy blocks each further taken point.
class SpawnPointTest : public EnemyTankTest {
 protected:
  AiManager& spawner() { return *AiManager::_instance; }
  Vector3 Point(int i) { return spawner().aiPosses.at(static_cast<size_t>(i))->transform().position(); }
  void Park(Object& tank, Vector3 at) {
    // The tank keeps its own height and takes just x and z from the point.
    tank.transform().SetPosition({at.x, tank.transform().position().y, at.z});
    Physics::SyncTransforms();
  }
  void TakePoints(const std::vector<int>& taken) {
    // The level's own tanks are all stacked on the first taken point, so that none of them blocks
    // the point meant to be open. The list must not be empty, since front() is used on it.
    for (AiController* enemy : Enemies()) Park(enemy->gameObject(), Point(taken.front()));
    Park(*match().playerCar, Point(taken.front()));
    for (int i : taken) Instantiate(match().aiCars.front(), Point(i), Quaternion::identity());
  }
  // The enemy the spawner sends next, and where it stands.
  Vector3 Replacement() {
    std::vector<AiController*> before = Enemies();
    spawner().SpawnNewCar();
    for (AiController* enemy : Enemies()) {
      // The new enemy is the one that was not in the list before the call, so it has to exist as
      // soon as SpawnNewCar returns.
      if (std::find(before.begin(), before.end(), enemy) == before.end()) return enemy->transform().position();
    }
    ADD_FAILURE() << "no replacement was sent";
    return {};
  }
};

TEST_F(SpawnPointTest, AReplacementTakesTheOnePointNoTankStandsOn) {
  HoldEnemies();
  const int points = spawner().totalPositions;
  // With a single point the list of taken ones would be empty, and TakePoints needs at least one.
  ASSERT_GE(points, 2);
  // Each point has its turn as the open one, so a spawner that ignores the parked tanks could not
  // get through by favouring one place.
  for (int open = 0; open < points; ++open) {
    SCOPED_TRACE("open point " + std::to_string(open));
    std::vector<int> taken;
    for (int i = 0; i < points; ++i) {
      if (i != open) taken.push_back(i);
    }
    TakePoints(taken);
    EXPECT_FALSE(spawner().IsFree(*spawner().aiPosses[static_cast<size_t>(taken.front())]));
    EXPECT_TRUE(spawner().IsFree(*spawner().aiPosses[static_cast<size_t>(open)]));
    Vector3 fresh = Replacement();
    EXPECT_EQ(spawner().currentPos, open);
    // Heights are set to 0 on both sides because the point and the tank need not have the same
    // height; just the place on the ground is compared.
    EXPECT_LT(Vector3::Distance({fresh.x, 0, fresh.z}, {Point(open).x, 0, Point(open).z}), 0.01f);
    for (AiController* enemy : Enemies()) {
      // The tanks without a parent are the ones made in this round, blockers and replacement
      // alike. They are cleared so that the next round starts with the level's own enemies, which
      // TakePoints moves again.
      if (enemy->transform().parent() == nullptr) Destroy(enemy->gameObject());
    }
    Frames(1);
  }
}

TEST_F(SpawnPointTest, WithEveryPointTakenTheReplacementStillComesAtOneOfThem) {
  HoldEnemies();
  std::vector<int> all;
  for (int i = 0; i < spawner().totalPositions; ++i) all.push_back(i);
  TakePoints(all);
  Vector3 fresh = Replacement();
  // The index is checked with ASSERT because Point uses it on the next lines, and a bad one must
  // end the test first.
  ASSERT_GE(spawner().currentPos, 0);
  ASSERT_LT(spawner().currentPos, spawner().totalPositions);
  Vector3 at = Point(spawner().currentPos);
  EXPECT_LT(Vector3::Distance({fresh.x, 0, fresh.z}, {at.x, 0, at.z}), 0.01f);
}

TEST_F(EnemyTankTest, TheQuietDestructionShowsItsBlastLateAndReportsNothing) {
  HoldEnemies();
  AiController& enemy = Enemy(1);
  const size_t before = Enemies().size();
  enemy.DamageSelf(3);
  EXPECT_EQ(enemy.aiHealth, 0);
  EXPECT_TRUE(enemy.isAlive);  // no blast in the same call
  // From health 0 one more point ends the tank. It counts as dead within this call, but the blast
  // effect appears up to 0.55 s later.
  enemy.DamageSelf(1);
  EXPECT_FALSE(enemy.isAlive);
  EXPECT_FALSE(enemy.blastParticle->activeSelf());
  Advance(0.55f);
  EXPECT_TRUE(enemy.blastParticle->activeSelf());
  Advance(1.5f);
  EXPECT_EQ(GameManager::killCount, 0);
  EXPECT_EQ(Enemies().size(), before);  // gone at 2 s and replaced at 2 s
}

// ----- the rocket launcher ---------------------------------------------------------------------

class EnemyLauncherTest : public EnemyTankTest {
 protected:
  // The level 2 start of EnemyTankTest is skipped on purpose, since the tests here choose between
  // level 1 and level 2 themselves.
  void SetUp() override { BattleFixture::SetUp(); }
  AiLauncher& Launcher(int n) { return *Enemy(n).GetComponent<AiLauncher>(); }
};

TEST_F(EnemyLauncherTest, FirstLevelEnemiesFireOnlyWhatTheyPickUp) {
  StartLevel(1);
  HoldEnemies();
  AiLauncher& launcher = Launcher(1);
  // In level 2 the first rocket is in stock by this time; in level 1 the stock must still be 0.
  Advance(1.05f);
  EXPECT_EQ(launcher.bullet, 0);
  launcher.Shoot();
  EXPECT_EQ(Count("EnemyRocket"), 0);
  launcher.bullet += 1;  // a rocket crate
  launcher.Shoot();
  EXPECT_EQ(launcher.bullet, 0);
  EXPECT_EQ(Count("EnemyRocket"), 1);
  EXPECT_TRUE(Log::Contains("fired a rocket"));
  // The same wait brings a rocket back in level 2. Here the stock stays at 0, so a shot in level 1
  // is not followed by a reload.
  Advance(35.1f);
  EXPECT_EQ(launcher.bullet, 0);
}

TEST_F(EnemyLauncherTest, ThreeRocketsInStockGoInThreeStepsAndEachShotReloadsToOne) {
  StartLevel(2);
  HoldEnemies();
  AiController& enemy = Enemy(1);
  AiLauncher& launcher = Launcher(1);
  Advance(1.05f);
  EXPECT_EQ(launcher.bullet, 1);  // assigned, not added
  launcher.bullet = 3;
  // The player in the firing ray, 25 degrees right of the enemy's heading.
  Transform& hull = enemy.transform();
  hull.SetPosition({0, kEnemyRideHeight, 0});
  hull.SetRotation(Quaternion::identity());
  // Turning 12 units ahead by 25 degrees gives about x 5.07 and z 10.88.
  match().playerCar->transform().SetPosition(Quaternion::Euler(0, 25, 0) * Vector3{0, 0, 12} + Vector3{0, 0.6f, 0});
  match().playerCar->transform().SetRotation(Quaternion::identity());
  Physics::SyncTransforms();
  auto& driver = *enemy.GetComponent<EnemyDriver>();
  // The driver is disabled, so its rays are cast by hand, and each call fires one rocket. No frame
  // runs between the calls, which leaves all three rockets in the scene to be counted.
  for (int step = 0; step < 3; ++step) driver.ObstacleRays();
  EXPECT_EQ(launcher.bullet, 0);
  EXPECT_EQ(Count("EnemyRocket"), 3);
  EXPECT_EQ(launcher.target.get(), match().playerCar.get());
  driver.ObstacleRays();
  EXPECT_EQ(Count("EnemyRocket"), 3);
  match().playerCar->transform().SetPosition({45, 0.6f, -45});  // out of the way of the reloads
  Advance(35.1f);
  // Three shots were fired, yet the stock is 1 and not 3, because a reload sets the stock and does
  // not add to it.
  EXPECT_EQ(launcher.bullet, 1);
}

TEST_F(EnemyLauncherTest, TurretSwingsOntoItsTargetAtItsRateAndBackToTheHullWithout) {
  StartLevel(2);
  HoldEnemies();
  AiLauncher& launcher = Launcher(1);
  Transform& hull = Enemy(1).transform();
  hull.SetRotation(Quaternion::identity());
  Object& mark = engine().CreateObject("AimMark");
  mark.transform().SetPosition(launcher.turret->transform().position() + Vector3{20, 0, 0});  // 90 degrees right
  launcher.target = &mark;
  launcher.speed = Mathf::PI / 4;  // a quarter turn takes two seconds
  Advance(1.0f);
  Vector3 forward = launcher.turret->transform().forward();
  EXPECT_NEAR(Vector3::Angle(forward, {0, 0, 1}), 45, 2.5f);
  // At 45 degrees a second, 2.2 s would be 99 degrees, so the turret must stop on the mark at 90.
  Advance(1.2f);
  EXPECT_NEAR(Vector3::Angle(launcher.turret->transform().forward(), {1, 0, 0}), 0, 1);
  launcher.target = Ref<Object>();
  // The way back is not held to the turning rate: the turret goes from 90 degrees to the hull's
  // heading within one frame.
  Frames(1);
  EXPECT_LT(Quaternion::Angle(launcher.turret->transform().localRotation(), Quaternion::identity()), 0.01f);
}

// ----- the enemy rocket ------------------------------------------------------------------------

class EnemyRocketTest : public EnemyTankTest {
 protected:
  // A rocket 6 units short of `target`'s centre, flying at it.
  Ref<Object> FireAt(Vector3 target) {
    // The identity rotation faces +Z, so a start 6 units lower in z points the rocket straight at
    // the target.
    Vector3 from = target + Vector3{0, 0, -6};
    return &Instantiate(EnemyRocketTemplate(), from, Quaternion::identity());
  }
  void ClearStage() {
    HoldEnemies();
    // The player is sent to a far corner, out of the line of the rockets.
    match().playerCar->transform().SetPosition({40, 0.6f, -40});
    Physics::SyncTransforms();
  }
};

TEST_F(EnemyRocketTest, AWallStopsItWithOneBurst) {
  ClearStage();
  Object& wall = engine().CreateObject("TestWall");
  wall.transform().SetPosition({-30, 2, -20});
  // The wall is 1 unit thick, so its near face is 5.5 units from where the rocket starts.
  wall.AddComponent<BoxCollider>().size = {6, 4, 1};
  Ref<Object> rocket = FireAt({-30, 1.5f, -20});
  Advance(0.5f);
  EXPECT_FALSE(rocket);
  EXPECT_EQ(Count("Explosion"), 1);
}

TEST_F(EnemyRocketTest, AnEnemyTankDoesNotStopIt) {
  ClearStage();
  Transform& hull = Enemy(2).transform();
  hull.SetPosition({-30, kEnemyRideHeight, 20});
  Physics::SyncTransforms();
  Ref<Object> rocket = FireAt({-30, 1.0f, 20});
  // The wall test shows that half a second is enough to cover this distance, so a rocket still
  // there has gone through the tank.
  Advance(0.5f);
  EXPECT_TRUE(rocket);
  EXPECT_TRUE(Enemy(2).isAlive);
  EXPECT_EQ(Count("Explosion"), 0);
}

TEST_F(EnemyRocketTest, ARocketThatMeetsNothingIsGoneAfterTwoSeconds) {
  ClearStage();
  // The rocket flies straight up from a height of 10, away from the ground. The up direction is
  // given as Z because it must not be parallel to the flight.
  Ref<Object> rocket = &Instantiate(EnemyRocketTemplate(), {0, 10, 0}, Quaternion::LookRotation({0, 1, 0}, {0, 0, 1}));
  Advance(1.9f);
  EXPECT_TRUE(rocket);
  Advance(0.15f);
  EXPECT_FALSE(rocket);
  EXPECT_EQ(Count("Explosion"), 0);
}

TEST_F(EnemyRocketTest, ThePlayerIsDestroyedUnlessShieldedAndTheRocketBurstsEitherWay) {
  // The shielded round comes first because the player survives it; the second round destroys the
  // tank.
  for (bool shielded : {true, false}) {
    ClearStage();
    player().gotShield = shielded;
    Vector3 at{-20, 0.6f, -30};
    match().playerCar->transform().SetPosition(at);
    Physics::SyncTransforms();
    Ref<Object> rocket = FireAt(at);
    Advance(0.5f);
    EXPECT_FALSE(rocket) << "shielded " << shielded;
    EXPECT_EQ(player().playerHealth > 0, shielded);
  }
}

// ----- the driver's rules ----------------------------------------------------------------------

class EnemyDriverTest : public EnemyTankTest {
 protected:
  void SetUp() override {
    EnemyTankTest::SetUp();
    HoldEnemies();
    // With the enemy at the origin facing +Z, the angles and distances in the tests can be used
    // directly as positions around it.
    Transform& hull = Enemy(1).transform();
    hull.SetPosition({0, kEnemyRideHeight, 0});
    hull.SetRotation(Quaternion::identity());
    Park();
  }
  void Park() {
    // This is about 64 units away, well outside the 20 units of the chase.
    match().playerCar->transform().SetPosition({45, 0.6f, -45});
    match().playerCar->transform().SetRotation(Quaternion::identity());
  }
  // A post tagged `tag` at `angle` degrees right of the enemy's heading, `distance` away.
  Object& Post(const std::string& tag, float angle, float distance) {
    Object& post = engine().CreateObject("Post");
    post.SetTag(tag);
    post.transform().SetPosition(Quaternion::Euler(0, angle, 0) * Vector3{0, 0, distance} + Vector3{0, 1, 0});
    post.AddComponent<BoxCollider>().size = {0.8f, 2, 0.8f};
    return post;
  }
  EnemyDriver& driver() { return *Enemy(1).GetComponent<EnemyDriver>(); }
  AiLauncher& launcher() { return *Enemy(1).GetComponent<AiLauncher>(); }
};

TEST_F(EnemyDriverTest, EachRayArmsRammingOnlyForItsPlayerTag) {
  struct Case {
    float angle;
    float distance;
    const char* tag;
    bool arms;
  };
  // For a "Player" post, ramming is armed at 25, -25, 7, -7 and -90 degrees but not at 90, and the
  // other tags tried here do not arm it. The posts at the sides stand much closer than those in
  // front.
  const Case cases[] = {
      {25, 8, "Player", true}, {25, 8, "Untagged", false},   {-25, 8, "Player", true},
      {7, 8, "Player", true},  {-7, 8, "Player", true},      {-90, 2.4f, "Player", true},
      {7, 8, "AiCar", false},  {-25, 8, "PlayerCar", false}, {90, 2.4f, "Player", false},
  };
  for (const Case& c : cases) {
    Object& post = Post(c.tag, c.angle, c.distance);
    Physics::SyncTransforms();
    // The flag is cleared for each case, or one that armed ramming would hide a later one that
    // should not.
    player().canDamageThis = false;
    driver().ObstacleRays();
    EXPECT_EQ(player().canDamageThis, c.arms) << c.angle << " degrees, tag " << c.tag;
    // The steering must react in the cases that do not arm as well. This shows that the ray met
    // the post and that its tag, not a miss, decided the result.
    EXPECT_NE(driver().avoidanceSteer, 0) << c.angle << " degrees: the post was not seen";
    // Switching the post off takes it out of play at once, and the frame after Destroy lets the
    // removal go through before the next post is made.
    post.SetActive(false);
    Destroy(post);
    Frames(1);
  }
}

TEST_F(EnemyDriverTest, EveryRaySeesThePlayerTankByTheTagOfThePartItMeets) {
  // Broadside the rays meet a track ("Player"); nose on they meet the hull ("PlayerCar").
  struct Case {
    float angle;
    float distance;
    bool broadside;
    bool arms;
  };
  // Broadside, ramming is armed from all the tried angles except 90. Nose on it is armed at 25 and
  // 90 but not at -25 or -7, so the rays on the two sides do not answer to the same tags.
  const Case cases[] = {
      {25, 12, true, true},    {-25, 12, true, true},   {7, 12, true, true},     {-7, 12, true, true},
      {-90, 3.8f, true, true}, {90, 3.8f, true, false}, {90, 3.6f, false, true}, {25, 12, false, true},
      {-25, 12, false, false}, {-7, 12, false, false},
  };
  for (const Case& c : cases) {
    Transform& tank = match().playerCar->transform();
    tank.SetPosition(Quaternion::Euler(0, c.angle, 0) * Vector3{0, 0, c.distance} + Vector3{0, 0.6f, 0});
    // Adding 180 degrees to the ray's angle turns the tank's nose to the enemy, and adding 90 puts
    // its side across the ray. For the ray at 25 degrees the headings are 205 and 115.
    tank.SetRotation(Quaternion::Euler(0, c.angle + (c.broadside ? 90.0f : 180.0f), 0));
    Physics::SyncTransforms();
    player().canDamageThis = false;
    driver().ObstacleRays();
    EXPECT_EQ(player().canDamageThis, c.arms) << c.angle << " degrees, broadside " << c.broadside;
    Park();
  }
}

TEST_F(EnemyDriverTest, TheFiringRayAimsAtThePlayerAndAnythingElseTakesTheAimAway) {
  Advance(1.05f);  // the first rocket is in
  ASSERT_EQ(launcher().bullet, 1);
  Object& post = Post("Player", 25, 8);
  Physics::SyncTransforms();
  driver().ObstacleRays();
  // The aim is taken at the object the ray met, here the post and not the player's tank.
  EXPECT_EQ(launcher().target.get(), &post);
  EXPECT_EQ(launcher().bullet, 0);
  post.SetActive(false);
  Physics::SyncTransforms();
  driver().ObstacleRays();  // a miss keeps the aim
  EXPECT_EQ(launcher().target.get(), &post);
  // The rock stands exactly where the post was, so the tag is what differs between keeping the aim
  // and losing it.
  Object& rock = Post("Untagged", 25, 8);
  Physics::SyncTransforms();
  driver().ObstacleRays();
  EXPECT_EQ(launcher().target.get(), nullptr);
  (void)rock;
}

TEST_F(EnemyDriverTest, ThePlayerIsChasedOnlyWithinTwentyUnits) {
  Frames(5);  // the chase target is looked up and the navigation mesh is ready
  NavMeshAgent& agent = *driver().agent();
  ASSERT_EQ(driver().chaseTarget.get(), match().playerCar.get());
  Vector3 far{0, 0.6f, -21};
  match().playerCar->transform().SetPosition(far);
  driver().Navigation();
  EXPECT_FALSE(agent.hasDestination());
  // The distance from the enemy is the root of 100 + 144, about 15.6, which is inside the limit;
  // the far position at 21 is just outside.
  Vector3 near{10, 0.6f, -12};
  match().playerCar->transform().SetPosition(near);
  driver().Navigation();
  ASSERT_TRUE(agent.hasDestination());
  EXPECT_LT(Vector3::Distance(agent.destination(), near), 1.0f);
  match().playerCar->transform().SetPosition(far);
  driver().Navigation();
  EXPECT_LT(Vector3::Distance(agent.destination(), near), 1.0f);  // left where it was
}

TEST_F(EnemyDriverTest, LeftAloneTheEnemiesCloseInOnThePlayer) {
  // SetUp has switched the drivers off, so they are turned on again to let the enemies drive by
  // themselves.
  for (AiController* enemy : Enemies()) enemy->GetComponent<EnemyDriver>()->SetEnabled(true);
  Vector3 start = Enemy(1).transform().position();
  // This is about 15.6 units from the enemy at the origin, near enough to be chased.
  match().playerCar->transform().SetPosition({-12, 0.6f, 10});  // ahead on the left
  Physics::SyncTransforms();
  Advance(4);
  Vector3 now = Enemy(1).transform().position();
  Vector3 player = match().playerCar->transform().position();
  EXPECT_LT(Vector3::Distance(now, player), Vector3::Distance(start, player) - 3);
}

// Builds on BattleFixture directly, so that level 1 is the first level loaded and the enemies'
// drivers stay on.
class IdlePlayerTest : public BattleFixture {};

TEST_F(IdlePlayerTest, AnIdlePlayerInLevelOneIsHuntedDownAndLosesTheLevel) {
  // The tank stands still where the level's two enemies will see it: within their 20-unit chase.
  StartLevel(1);
  Transform& tank = match().playerCar->transform();
  tank.SetPosition({0, tank.position().y, 10});
  tank.SetRotation(Quaternion::identity());
  // The two enemies start about 16.1 and 15.6 units from the tank, and the half turn below makes
  // them face its side of the arena.
  const Vector3 enemies[] = {{-8, kEnemyRideHeight, 24}, {10, kEnemyRideHeight, 22}};
  for (int n = 1; n <= 2; ++n) {
    Enemy(n).transform().SetPosition(enemies[n - 1]);
    Enemy(n).transform().SetRotation(Quaternion::Euler(0, 180, 0));
  }
  Physics::SyncTransforms();
  bool destroyed = false;
  float destroyedAt = 0;
  // The loop does not stop when the tank is destroyed but runs until the level ends or 80 s have
  // passed. destroyedAt is the end of the second in which health ran out, so a loss in the first
  // second gives 1.
  for (int second = 0; second < 80 && !match().levelEnded(); ++second) {
    Advance(1);
    if (!destroyed && player().playerHealth <= 0) {
      destroyed = true;
      destroyedAt = static_cast<float>(second + 1);
    }
  }
  ASSERT_TRUE(destroyed) << "the idle tank still has " << player().playerHealth << " health at the end of the level";
  EXPECT_LT(destroyedAt, 80);
  // The wait is counted in frames because they are stepped even if game time stands still.
  Frames(400);  // the continue offer, left alone, runs out
  EXPECT_TRUE(match().isLevelFailed);
  EXPECT_FALSE(match().isLevelComplete);
}

// ----- the stand-alone health bar --------------------------------------------------------------

TEST_F(EnemyTankTest, StandAloneBarShrinksAStepPerCallAndStopsAtEmpty) {
  Object& holder = engine().CreateObject("Target");
  Object& bar = engine().CreateObject("HealthBar", &holder.transform());
  auto& health = holder.AddComponent<EnemyHealth>();
  health.HealthBar = &bar;
  health.MaxHealth = 4;
  Frames(1);
  // Each call takes one of the 4 points, so the bar goes to 3/4, 2/4, 1/4 and 0. The fifth call
  // finds health at 0 and must not give the bar a negative scale.
  const float expected[] = {0.75f, 0.5f, 0.25f, 0, 0};
  for (float share : expected) {
    health.reduceHealth();
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, share);
  }
  EXPECT_FLOAT_EQ(health.currentHealth, 0);
}

// ----- tuning ------------------------------------------------------------------------------------

TEST_F(EnemyTankTest, TheEnemyTuningFileSetsTheMassTurretRateAndRocketSpeed) {
  // The placed enemy is compared with the values loaded from the file, so the file can be retuned
  // without changing this test.
  const EnemyTuning shipped = EnemyTuning::Load();
  AiController& placed = Enemy(1);
  EXPECT_FLOAT_EQ(placed.GetComponent<Rigidbody>()->mass, shipped.mass);
  EXPECT_FLOAT_EQ(placed.GetComponent<AiLauncher>()->speed, shipped.turretTurnRate);

  const EnemyTuning tuned{.mass = 900, .turretTurnRate = 4, .rocketSpeed = 55};
  Object& tank = BuildEnemyTank(engine(), "TunedEnemy", {10, 0, 10}, Quaternion::identity(), nullptr, 0, tuned);
  EXPECT_FLOAT_EQ(tank.GetComponent<Rigidbody>()->mass, 900);
  auto& launcher = *tank.GetComponent<AiLauncher>();
  EXPECT_FLOAT_EQ(launcher.speed, 4);
  // The rocket speed travels with the launcher's own template, so a rocket has to be made from it
  // to see that the tuned 55 arrived.
  Object& rocket = Instantiate(launcher.rocketTemplate, {0, 10, 0}, Quaternion::identity());
  EXPECT_FLOAT_EQ(rocket.GetComponent<EnemyRocket>()->bulletSpeed, 55);
}

}  // namespace
}  // namespace tf::testing
