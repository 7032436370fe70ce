// The player's tank: ramming damage and its cool-downs, destruction and revival, the shield's
// timing, and the shot through the centre of the view that spends rockets.
#include "content/scenes/BattleBuilders.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/EnemyDriver.h"
#include "game/progression/mrk_XP.h"
#include "game/progression/mrk_XPFeedText.h"
#include "platform/input.h"
#include "platform/render.h"
#include "tests/game/battle/BattleFixture.h"

namespace tf::testing {
namespace {

class PlayerTankTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    StartLevel(2);
  }
  void Ram(AiController& enemy) {
    Collision contact;
    contact.gameObject = &enemy.gameObject();
    player().OnCollisionEnter(contact);
  }
  // A wall across the centre of the view, `distance` along the shot.
  Object& WallInSight(float distance) {
    Ray ray = match().Cam->ScreenPointToRay({640, 360, 0});
    Object& wall = engine().CreateObject("TestWall");
    wall.transform().SetPosition(ray.GetPoint(distance));
    wall.transform().SetRotation(Quaternion::LookRotation(ray.direction));
    wall.AddComponent<BoxCollider>().size = {40, 40, 1};
    Physics::SyncTransforms();
    return wall;
  }
  // Moves an enemy's hit box onto the centre of the view.
  void EnemyInSight(AiController& enemy, float distance) {
    Ray ray = match().Cam->ScreenPointToRay({640, 360, 0});
    enemy.transform().SetPosition(ray.GetPoint(distance));
    Physics::SyncTransforms();
  }
  void Loaded() { gun().loadingTime = gun().ammunition.reloadTime; }
};

TEST_F(PlayerTankTest, FiveArmedRamsTakeTwentyHealthDownAndTheFifthDestroys) {
  player().maximumHelath = player().playerHealth = 20;
  const float expected[] = {15, 10, 5, 0};
  for (float health : expected) {
    player().canDamageThis = true;
    Ram(Enemy(1));
    EXPECT_FLOAT_EQ(player().playerHealth, health);
    // What a scenario waits on to know how hurt the tank is.
    std::string line = "player health " + std::to_string(static_cast<int>(health)) + " of 20";
    EXPECT_TRUE(Log::Contains(line)) << line;
    Advance(1.6f);
    EXPECT_FALSE(player().canDamageThis);
    Enemy(1).aiHealth = 3;  // keep the enemy alive for the next ram
  }
  player().canDamageThis = true;
  Ram(Enemy(1));
  EXPECT_TRUE(Active("TotaledPopUp"));
}

TEST_F(PlayerTankTest, ADestroyedTankKeepsItsControlsAndAFurtherBlastStartsTheSequenceAgain) {
  WallInSight(20);
  player().BlastCar();
  EXPECT_TRUE(match().playerCar->GetComponent<TankController>()->canControl);
  // The gun goes on loading and firing while the offer is awaited.
  gun().currentAmmo = 2;
  gun().loadingTime = 0;
  gun().ammunition.reloadTime = 0.5f;
  Advance(0.6f);
  gun().Fire();
  EXPECT_EQ(gun().currentAmmo, 1);
  // A second blast before the offer schedules an offer of its own; the first one still comes.
  Advance(0.4f);
  player().BlastCar();
  Advance(1.6f);
  EXPECT_TRUE(Active("GameContinuePopUp"));
  EXPECT_FALSE(Active("TotaledPopUp"));
  match().GameContinuePopUp->SetActive(false);
  Advance(1.0f);
  EXPECT_TRUE(Active("GameContinuePopUp"));  // the second blast's own offer
}

TEST_F(PlayerTankTest, DamageIsTestedBeforeItIsTakenSoHealthCanGoBelowZero) {
  player().playerHealth = 3;
  player().Damage(5);
  EXPECT_FLOAT_EQ(player().playerHealth, -2);
  EXPECT_FALSE(Active("TotaledPopUp"));
  EXPECT_FLOAT_EQ(hud().healthBar->fillAmount, 0);
  player().Damage(5);
  EXPECT_TRUE(Active("TotaledPopUp"));
}

TEST_F(PlayerTankTest, RamsWithinASecondCountOnceAndUnarmedRamsOnlyHurtTheEnemy) {
  float full = player().playerHealth;
  player().canDamageThis = true;
  Ram(Enemy(1));
  Advance(0.5f);
  Ram(Enemy(1));
  EXPECT_EQ(Enemy(1).aiHealth, 2);
  EXPECT_FLOAT_EQ(player().playerHealth, full - 5);
  Advance(1.6f);  // disarmed by now
  Ram(Enemy(1));
  EXPECT_EQ(Enemy(1).aiHealth, 1);
  EXPECT_FLOAT_EQ(player().playerHealth, full - 5);
  Advance(1.1f);
  Ram(Enemy(1));
  EXPECT_FALSE(Enemy(1).isAlive);
  EXPECT_EQ(GameManager::killCount, 1);
}

TEST_F(PlayerTankTest, ShieldAbsorbsRocketsForTenSecondsAndIsLimitedPerLevel) {
  auto& shield = *match().playerCar->GetComponent<PlayerShield>();
  shield.shieldCount = 1;
  match().Shield();
  EXPECT_TRUE(shield.carShield->activeSelf());
  EXPECT_FLOAT_EQ(hud().shieldButton->GetComponent<Image>()->color.a, 0.3f);
  player().BlastCar();
  EXPECT_GT(player().playerHealth, 0);
  Advance(9.9f);
  player().BlastCar();
  EXPECT_GT(player().playerHealth, 0);
  Advance(0.2f);
  EXPECT_FALSE(player().gotShield);
  match().Shield();  // none left
  EXPECT_FALSE(player().gotShield);
  player().BlastCar();
  EXPECT_FLOAT_EQ(player().playerHealth, 0);
  EXPECT_FLOAT_EQ(hud().shieldButton->GetComponent<Image>()->color.a, 0.3f);
}

TEST_F(PlayerTankTest, RevivalRestoresHealthFreesTheBodyAndHidesTheBlast) {
  player().BlastCar();
  match().playerCar->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeAll;
  player().ResetPlayer();
  EXPECT_FLOAT_EQ(player().playerHealth, player().maximumHelath);
  EXPECT_FALSE(player().blastParticle->activeSelf());
  EXPECT_EQ(match().playerCar->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::None);
}

TEST_F(PlayerTankTest, LastRocketAtAWallExplodesThereAndTheIndicatorRefills) {
  WallInSight(20);
  gun().currentAmmo = 1;
  Loaded();
  gun().Fire();
  EXPECT_TRUE(Log::Contains("Did Hit, TestWall"));
  EXPECT_EQ(gun().currentAmmo, 0);
  EXPECT_FLOAT_EQ(gun().loadingTime, 0);
  EXPECT_NE(engine().FindObject("Explosion"), nullptr);
  EXPECT_FLOAT_EQ(LoadBullet::instance->progressFillImg->fillAmount, 0);
  Advance(1.0f);
  EXPECT_NEAR(LoadBullet::instance->progressFillImg->fillAmount, 0.5f, 0.02f);
  Advance(1.05f);
  EXPECT_FLOAT_EQ(LoadBullet::instance->progressFillImg->fillAmount, 1);
  EXPECT_FALSE(LoadBullet::instance->isPrelf);
  Loaded();
  gun().Fire();  // no rockets: nothing beyond the indicator
  EXPECT_EQ(gun().currentAmmo, 0);
}

TEST_F(PlayerTankTest, TheShotsStreakRunsToTheWallItHitsNoFurtherAndSparksThere) {
  Object& wall = WallInSight(20);
  const Vector3 struck = wall.transform().position() - wall.transform().forward() * 0.5f;
  Loaded();
  gun().Fire();
  Object* streak = engine().FindObject("ShotTracer");
  ASSERT_NE(streak, nullptr);
  auto* tracer = streak->GetComponent<ShotTracer>();
  ASSERT_NE(tracer, nullptr);
  const Vector3 muzzle = gun().muzzlePosition();
  const float reach = Vector3::Distance(muzzle, struck);
  int frames = 0;
  while (!tracer->arrived() && frames++ < 60) {
    EXPECT_EQ(engine().FindObject("ShotImpact"), nullptr) << "sparks before the streak got there";
    Frames(1);
    EXPECT_LE(Vector3::Distance(muzzle, tracer->head()), reach + 0.01f) << "the streak flew through the wall";
  }
  ASSERT_TRUE(tracer->arrived());
  EXPECT_LT(Vector3::Distance(tracer->head(), struck), 0.05f);
  Frames(1);
  Object* sparks = engine().FindObject("ShotImpact");
  ASSERT_NE(sparks, nullptr) << "no sparks where the shot struck";
  EXPECT_LT(Vector3::Distance(sparks->transform().position(), struck), 0.05f);
  Advance(1);
  EXPECT_EQ(engine().FindObject("ShotTracer"), nullptr) << "the streak stayed after its tail arrived";
}

TEST_F(PlayerTankTest, AShotThatMeetsNothingCostsNothing) {
  match().Cam->transform().SetRotation(Quaternion::LookRotation({0, 1, 0.1f}));  // at the sky
  gun().currentAmmo = 3;
  Loaded();
  gun().Fire();
  EXPECT_TRUE(Log::Contains("Did not Hit, move the player"));
  EXPECT_EQ(gun().currentAmmo, 3);
  EXPECT_EQ(engine().FindObject("Explosion"), nullptr);
  EXPECT_EQ(engine().FindObject("FireSound"), nullptr);
}

TEST_F(PlayerTankTest, HitsOnEnemiesBlowThemUpAndGrantXpEvenWhenShielded) {
  Advance(1.1f);  // the gun has taken its XP source
  AiController& enemy = Enemy(1);
  EnemyInSight(enemy, 20);
  enemy.gotShield = true;
  gun().currentAmmo = 3;
  Loaded();
  gun().Fire();
  EXPECT_TRUE(enemy.isAlive);
  EXPECT_EQ(gun().currentAmmo, 2);
  EXPECT_EQ(mrk_XPFeedManager::textCount(), 1);
  EXPECT_EQ(mrk_XPFeedManager::lastText(), "10");
  EXPECT_EQ(GameManager::killCount, 0);
  enemy.gotShield = false;
  Loaded();
  gun().Fire();
  EXPECT_FALSE(enemy.isAlive);
  EXPECT_EQ(GameManager::killCount, 1);
  EXPECT_EQ(mrk_XPFeedManager::textCount(), 2);
}

TEST_F(PlayerTankTest, TheXpTextOfAHitStandsOverTheTankWhereTheBattleCameraSeesIt) {
  Advance(1.1f);  // the gun has taken its XP source
  AiController& enemy = Enemy(1);
  EnemyInSight(enemy, 20);
  // The minimap's camera sees the tank elsewhere on its picture: the text must not go by that one.
  Camera* minimap = engine().FindObject("MiniMapCam")->GetComponent<Camera>();
  Vector3 fromAbove = minimap->WorldToScreenPoint(enemy.transform().position());
  ASSERT_GT(std::abs(fromAbove.x - 640) + std::abs(fromAbove.y - 360), 100);
  gun().currentAmmo = 3;
  Loaded();
  gun().Fire();
  ASSERT_EQ(mrk_XPFeedManager::textCount(), 1);
  auto* text = engine().FindObjectOfType<mrk_XPFeedText>();
  ASSERT_NE(text, nullptr);
  Vector2 at = text->GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_NEAR(at.x, 640, 60);
  EXPECT_NEAR(at.y, 360, 60);
}

TEST_F(PlayerTankTest, TheGunTakesTheLastEnemysAwardAndALastEnemyWithoutOneGrantsNothing) {
  const auto& enemies = LevelManager::instance->AiCars;
  ASSERT_GE(enemies.size(), 2u);
  Destroy(*enemies.back()->GetComponent<mrk_XP>());  // before the gun looks, a second in
  Advance(1.1f);
  EXPECT_FALSE(gun().xp);
  AiController& enemy = Enemy(1);
  EnemyInSight(enemy, 20);
  gun().currentAmmo = 3;
  Loaded();
  gun().Fire();
  EXPECT_FALSE(enemy.isAlive);
  EXPECT_EQ(mrk_XPFeedManager::textCount(), 0);
}

TEST_F(PlayerTankTest, HoldingSpaceFiresOncePerReload) {
  WallInSight(20);
  gun().ammunition.reloadTime = 1;
  gun().currentAmmo = 10;
  Loaded();
  InputFeed::KeyDown(KeyCode::Space);
  Advance(2.5f);
  InputFeed::KeyUp(KeyCode::Space);
  Frames(1);
  EXPECT_TRUE(Log::Contains("Space button clickefd"));
  EXPECT_EQ(gun().currentAmmo, 7);
}

TEST_F(PlayerTankTest, TheGunsAwardKeepsItsBonusAfterTheLastEnemysWreckIsGone) {
  Advance(1.1f);
  ASSERT_TRUE(gun().xp);
  gun().xp->xpAmount = 35;  // raised by a rank reward's bonus earlier in the battle
  const auto& enemies = LevelManager::instance->AiCars;
  AiController& last = *enemies.back()->GetComponent<AiController>();
  last.BlastCar();
  Advance(2.0f);  // the wreck is removed at 1.7 s
  AiController& other = Enemy(1);
  ASSERT_NE(&other, &last);
  EnemyInSight(other, 20);
  gun().currentAmmo = 3;
  Loaded();
  gun().Fire();
  EXPECT_FALSE(other.isAlive);
  EXPECT_EQ(mrk_XPFeedManager::lastText(), "35");
}

// ----- the aim through the centre of the view ------------------------------------------------

class AimTest : public BattleFixture {
 protected:
  // The player in an open lane of level 4 facing north, the camera settled behind it, and every
  // enemy held still; the first enemy stands `distance` ahead of the tank, the others far off.
  void Lane(int car) {
    StartLevel(4, car);
    for (AiController* enemy : engine().FindObjectsOfType<AiController>()) {
      enemy->GetComponent<EnemyDriver>()->SetEnabled(false);
      enemy->transform().SetPosition({40, kEnemyRideHeight, 40});
    }
    Transform& tank = match().playerCar->transform();
    tank.SetPosition({-40, tank.position().y, -45});
    tank.SetRotation(Quaternion::identity());
    Settle();
  }
  void Settle() {
    auto& camera = *match().Cam->GetComponent<BattleCamera>();
    camera.ResetView();
    camera.LateUpdate();
    Physics::SyncTransforms();
  }
  void EnemyAhead(AiController& enemy, float distance) {
    Vector3 tank = match().playerCar->transform().position();
    enemy.transform().SetPosition({tank.x, kEnemyRideHeight, tank.z + distance});
    enemy.transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Physics::SyncTransforms();
  }
  const AiController* UnderCrosshair() {
    RaycastHit hit;
    if (!BattleTankGun::AimThroughScreenCentre(gun().rayCastDistance, hit)) return nullptr;
    return hit.gameObject().CompareTag("AiCar") ? hit.gameObject().GetComponentInParent<AiController>() : nullptr;
  }
};

TEST_F(AimTest, AnEnemyStraightAheadIsUnderTheCrosshairFromContactToSixtyUnitsForTheSmallestAndLargestTank) {
  for (int car : {1, 15}) {
    Lane(car);
    for (float distance : {5.0f, 7.0f, 10.0f, 15.0f, 20.0f, 30.0f, 45.0f, 60.0f}) {
      EnemyAhead(Enemy(1), distance);
      EXPECT_EQ(UnderCrosshair(), &Enemy(1)) << "tank " << car << ", enemy " << distance << " units ahead";
    }
  }
}

TEST_F(AimTest, HoldingTheRightMouseButtonTheMouseTurnsTheViewAndTheShotOffTheHullsHeading) {
  Lane(1);
  Transform& tank = match().playerCar->transform();
  Vector3 at = tank.position();
  // An enemy 20 units away, 30 degrees right of the hull's heading.
  Enemy(1).transform().SetPosition(Vector3{at.x, kEnemyRideHeight, at.z} +
                                   Quaternion::Euler(0, 30, 0) * Vector3{0, 0, 20});
  Physics::SyncTransforms();
  auto& camera = *match().Cam->GetComponent<BattleCamera>();
  auto moveMouse = [&](float units, int frames) {
    for (int i = 0; i < frames; ++i) {
      InputFeed::SetAxis(InputAxes::kMouseX, units);
      Frames(1);
    }
    InputFeed::SetAxis(InputAxes::kMouseX, 0);
  };
  moveMouse(1, 10);  // without the button the mouse only points
  EXPECT_FLOAT_EQ(camera.aimYaw, 0);
  EXPECT_NE(UnderCrosshair(), &Enemy(1));
  InputFeed::KeyDown(KeyCode::Mouse1);
  moveMouse(1, 10);  // ten frames of ten pixels each
  InputFeed::KeyUp(KeyCode::Mouse1);
  EXPECT_NEAR(camera.aimYaw, 30, 1e-3f);
  Frames(120);  // the camera swings round behind the new view, and keeps it
  EXPECT_NEAR(camera.aimYaw, 30, 1e-3f);
  EXPECT_EQ(UnderCrosshair(), &Enemy(1));
  gun().loadingTime = gun().ammunition.reloadTime;
  gun().Fire();
  EXPECT_FALSE(Enemy(1).isAlive);
}

TEST_F(AimTest, AQuickFlickOfTheMouseTurnsTheViewAsFarAsTheHandMovedInOneFrame) {
  Lane(1);
  auto& camera = *match().Cam->GetComponent<BattleCamera>();
  InputFeed::KeyDown(KeyCode::Mouse1);
  InputFeed::SetAxis(InputAxes::kMouseX, 10);  // a hundred pixels in one frame
  Frames(1);
  InputFeed::SetAxis(InputAxes::kMouseX, -4);  // and forty back
  Frames(1);
  InputFeed::SetAxis(InputAxes::kMouseX, 0);
  InputFeed::KeyUp(KeyCode::Mouse1);
  EXPECT_NEAR(camera.aimYaw, 18, 1e-3f);
}

TEST_F(AimTest, WithTheTanksBackToAWallTheCameraBehindTheWallStillShootsAhead) {
  Lane(1);
  Transform& tank = match().playerCar->transform();
  tank.SetPosition({-40, tank.position().y, -57});  // the camera stands outside the south wall
  Settle();
  EnemyAhead(Enemy(1), 20);
  EXPECT_EQ(UnderCrosshair(), &Enemy(1));
}

TEST_F(AimTest, AShotAtAnEnemyInContactDestroysItAndFlashesTheHitMarker) {
  Lane(1);
  EnemyAhead(Enemy(1), 5);
  ASSERT_FALSE(Active("HitMarker"));
  EXPECT_TRUE(Active("Crosshair"));
  gun().loadingTime = gun().ammunition.reloadTime;
  gun().Fire();
  EXPECT_FALSE(Enemy(1).isAlive);
  EXPECT_TRUE(Active("HitMarker"));
  Advance(Hud::kHitMarkerTime + 0.05f);
  EXPECT_FALSE(Active("HitMarker"));
}

TEST_F(AimTest, AShotThatMissesBurstsWhereItStruckWithoutTheHitMarker) {
  Lane(1);
  gun().loadingTime = gun().ammunition.reloadTime;
  gun().Fire();  // nothing ahead but the ground, some way down the lane
  Object* burst = engine().FindObject("Explosion");
  ASSERT_NE(burst, nullptr);
  EXPECT_GT(burst->transform().position().z, match().playerCar->transform().position().z + 30);
  EXPECT_FALSE(Active("HitMarker"));
}

}  // namespace
}  // namespace tf::testing
