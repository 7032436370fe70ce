// The autoplay bot in a real battle (Bullet, Detour, the game's own scene): it wins level 1 in any
// tank, keeps its rockets for enemies a rocket can destroy, and gives the tank back when it stops.
#include "app/AutoPlayer.h"

#include "game/battle/AiLauncher.h"
#include "game/battle/AiShield.h"
#include "game/battle/BattleFixture.h"
#include "game/battle/EnemyDriver.h"

namespace tf {
namespace {

class AutoPlayerTest : public testing::BattleFixture {
 protected:
  TankController& tank() { return *match().playerCar->GetComponent<TankController>(); }

  // Plays until the level ends or the time is up; the game seconds it took.
  float PlayUntilTheEnd(float limit) {
    float start = Time::time();
    while (!match().levelEnded() && Time::time() - start < limit) Frames(30);
    return Time::time() - start;
  }
};

// Tanks differ in speed, reload, hull and health: the first, two from the middle, the last.
class AutoPlayerTankTest : public AutoPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoPlayerTankTest, WinsLevel1) {
  StartLevel(1, GetParam());
  AutoPlayer& bot = AutoPlayer::Install(engine());
  float took = PlayUntilTheEnd(80);
  EXPECT_TRUE(match().isLevelComplete) << "after " << took << " s, " << GameManager::killCount << " kills";
  EXPECT_GE(GameManager::killCount, LevelManager::instance->enemyBlastTarget);
  EXPECT_GT(bot.shotsFired, 0);
}

INSTANTIATE_TEST_SUITE_P(Tanks, AutoPlayerTankTest, ::testing::Values(1, 6, 11, 15));

TEST_F(AutoPlayerTest, HoldsFireWhileTheEnemiesAreShielded) {
  StartLevel(1);
  for (const Ref<Object>& car : LevelManager::instance->AiCars) car->GetComponent<AiShield>()->Shield();
  AutoPlayer& bot = AutoPlayer::Install(engine());
  Advance(AiShield::kShieldTime - 1);
  // A rocket on a shield is a rocket lost and no kill: level 1 starts with only three.
  EXPECT_EQ(bot.shotsFired, 0);
  EXPECT_GE(gun().currentAmmo, 3);  // more when it drove over a crate
  EXPECT_EQ(GameManager::killCount, 0);
  EXPECT_GT(bot.drivenSeconds, 0);
}

TEST_F(AutoPlayerTest, GivesTheTankBackWhenPausedOrTurnedOff) {
  StartLevel(1);
  AutoPlayer::Install(engine());
  Advance(1);
  EXPECT_TRUE(tank().externalController);
  EXPECT_NE(tank().throttleInput(), 0);

  // Paused, the tank gets no inputs (it would lurch on when the game resumes).
  match().PauseGame();
  Frames(2);
  EXPECT_EQ(tank().throttleInput(), 0);
  EXPECT_EQ(tank().steerInput(), 0);
  match().ResumeGame();
  Advance(0.5f);
  EXPECT_NE(tank().throttleInput(), 0);

  AutoPlayer::Uninstall(engine());
  EXPECT_FALSE(tank().externalController);
  EXPECT_EQ(tank().throttleInput(), 0);
  Frames(1);
  EXPECT_EQ(AutoPlayer::Find(engine()), nullptr);
  EXPECT_FALSE(tank().externalController);
  // Turning it on again puts one bot in the seat, not two.
  AutoPlayer::Install(engine());
  AutoPlayer::Install(engine());
  EXPECT_EQ(engine().FindObjectsOfType<AutoPlayer>(true).size(), 1u);
}

TEST_F(AutoPlayerTest, RaisesTheShieldOnlyWhenAnArmedEnemyIsClose) {
  StartLevel(2);
  for (const Ref<Object>& car : LevelManager::instance->AiCars) {
    car->GetComponent<EnemyDriver>()->SetEnabled(false);
    car->GetComponent<AiLauncher>()->CancelInvoke(&AiLauncher::AssignBullet);
    car->GetComponent<AiLauncher>()->bullet = 0;
  }
  AutoPlayer::Install(engine());
  Transform& hull = match().playerCar->transform();
  AiController& enemy = Enemy(1);
  enemy.transform().SetPosition(hull.position() + hull.forward() * 12);
  Frames(5);
  EXPECT_FALSE(player().gotShield) << "an enemy without a rocket is no threat";
  enemy.GetComponent<AiLauncher>()->bullet = 1;
  Frames(5);
  EXPECT_TRUE(player().gotShield);
}

TEST_F(AutoPlayerTest, GoesForTheEnemyInSightBeforeANearerOneBehindABlock) {
  StartLevel(2);
  Transform& hull = match().playerCar->transform();
  Vector3 ahead = hull.forward();
  Vector3 right = hull.right();
  const auto& cars = LevelManager::instance->AiCars;
  for (size_t i = 0; i < cars.size(); ++i) {
    cars[i]->GetComponent<EnemyDriver>()->SetEnabled(false);
    // The others wait far behind, where no cost could make them the choice.
    cars[i]->transform().SetPosition(hull.position() - ahead * (80 + 10 * static_cast<float>(i)));
  }
  // The near one ahead on the right hides behind a block; the far one ahead on the left is in sight.
  AiController& hidden = Enemy(1);
  AiController& open = Enemy(2);
  hidden.transform().SetPosition(hull.position() + ahead * 20 + right * 8);
  open.transform().SetPosition(hull.position() + ahead * 30 - right * 8);
  Vector3 from = hull.position() + Vector3::up() * 0.5f;
  Vector3 way = hidden.transform().position() + Vector3::up() * 0.5f - from;
  Object& block = engine().CreateObject("TestBlock");
  block.transform().SetPosition(from + way * 0.5f);
  block.transform().SetRotation(Quaternion::LookRotation(way));
  block.AddComponent<BoxCollider>().size = {6, 4, 0.5f};
  Physics::SyncTransforms();

  AutoPlayer::Install(engine());
  Frames(3);
  EXPECT_LT(tank().steerInput(), 0) << "it turned for the hidden enemy";
  // Without the block the near one is the cheaper: it turns for that one instead.
  Destroy(block);
  Frames(static_cast<int>(AutoPlayer::kThinkInterval * 60) + 2);
  EXPECT_GT(tank().steerInput(), 0);
}

TEST_F(AutoPlayerTest, BacksOffAfterEveryRamSoThatTheNextOneCounts) {
  StartLevel(2);
  gun().currentAmmo = 0;  // nothing left but ramming
  AutoPlayer::Install(engine());
  Frames(5);
  player().isHit = true;  // a ram has just been taken
  Frames(2);
  EXPECT_LT(tank().throttleInput(), 0);
  Advance(AutoPlayer::kRamBackOff + 0.1f);
  EXPECT_GE(tank().throttleInput(), 0);
}

}  // namespace
}  // namespace tf
