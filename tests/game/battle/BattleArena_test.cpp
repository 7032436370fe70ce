// The battle scene's arenas as built from the level data: solid ground for the tanks, a navigation
// mesh the enemies chase the player over, and the wiring of a kill from a rammed enemy.
#include "platform/vehicle_controller.h"
#include "tests/game/battle/BattleFixture.h"

namespace tf::testing {
namespace {

class BattleArenaTest : public BattleFixture {};

TEST_F(BattleArenaTest, TanksRestOnTheGroundAndANearbyEnemyChasesThePlayer) {
  StartLevel(2);
  AiController& enemy = Enemy(1);
  Vector3 enemyAt = enemy.transform().position();
  Transform& tank = match().playerCar->transform();
  tank.SetPosition({enemyAt.x, tank.position().y, enemyAt.z - 15});
  Physics::SyncTransforms();
  Advance(1.0f);
  EXPECT_GT(tank.position().y, 0.2f);  // on the floor, not through it
  float before = Vector3::Distance(enemy.transform().position(), tank.position());
  Advance(3.0f);
  float after = Vector3::Distance(enemy.transform().position(), tank.position());
  EXPECT_LT(after, before - 2) << "the enemy should close in";
  EXPECT_EQ(enemy.GetComponent<VehicleAiDriver>()->chaseTarget.get(), match().playerCar.get());
}

TEST_F(BattleArenaTest, ADestroyedEnemyIsRemovedAndReplacedAtASpawnPoint) {
  StartLevel(2);
  size_t before = engine().FindObjectsOfType<AiController>().size();
  Enemy(1).BlastCar();
  EXPECT_EQ(GameManager::killCount, 1);
  Advance(1.8f);
  EXPECT_EQ(engine().FindObjectsOfType<AiController>().size(), before - 1);
  Advance(0.3f);
  EXPECT_EQ(engine().FindObjectsOfType<AiController>().size(), before);
}

}  // namespace
}  // namespace tf::testing
