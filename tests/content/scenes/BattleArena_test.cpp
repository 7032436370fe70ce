// A level set-up as the battle builds it from its line: where its starting enemies stand.
#include <gtest/gtest.h>

#include <string>

#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "content/scenes/BattleBuilders.h"
#include "game/battle/AiManager.h"
#include "game/battle/LevelManager.h"
#include "platform/physics.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// Levels are built with Bullet physics and Detour navigation in place, and the finished objects
// are then measured. A LevelSetup goes through BuildLevelSetup, which returns a root object: its
// LevelManager holds the enemy cars and its AiManager the spawn points. The tests compare the two
// lists and cover set-ups that ask for more enemies than they have points.
class BattleArenaTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
    engine().SetService<NavigationService>(MakeDetourNavigation());
  }

  Object& Build(const LevelSetup& level) { return BuildLevelSetup(engine(), level, EnemyTuning{}, nullptr); }
};

// Height is left out, so a tank resting above or below its spawn marker still counts as standing
// on it.
float GroundDistance(Vector3 a, Vector3 b) {
  Vector3 d = a - b;
  d.y = 0;
  return d.magnitude();
}

TEST_F(BattleArenaTest, EveryStartingEnemyStandsOnASpawnPointOfItsOwn) {
  // More enemies asked for than the line gives points: one per point, none doubled up.
  LevelSetup level = LevelCatalogue::Parse(
      "level 1 enemies=12 size=120 spawns=44,23;34,36;20,44;4,48;-12,47;-28,40;-39,30;-46,16", "test-levels")[0];
  // Twelve enemies on eight points must come out as eight. The closest two points, -28,40 and
  // -39,30, are about 14.9 apart.
  Object& root = Build(level);
  ASSERT_NE(root.GetComponent<LevelManager>(), nullptr);
  const auto& enemies = root.GetComponent<LevelManager>()->AiCars;
  ASSERT_EQ(enemies.size(), 8u);
  const auto& points = root.GetComponent<AiManager>()->aiPosses;
  ASSERT_EQ(points.size(), 8u);
  for (size_t i = 0; i < enemies.size(); ++i) {
    SCOPED_TRACE("AiCar" + std::to_string(i + 1));
    Vector3 at = enemies[i]->transform().position();
    // Enemy i is held against point i, so the order of the two lists matters as well as the
    // positions.
    EXPECT_LT(GroundDistance(at, points[i]->transform().position()), 0.01f);
    for (size_t j = i + 1; j < enemies.size(); ++j) {
      EXPECT_GE(GroundDistance(at, enemies[j]->transform().position()), AiManager::kSpawnClearance);
    }
  }
}

// This set-up never passes through Parse, which cuts the count for a level line, so the builder
// has to hold the limit itself: 5 enemies on 2 points start 2. With no points the level is still
// built and has its LevelManager, just with no enemies.
TEST_F(BattleArenaTest, ASetUpMadeInCodeWithTooFewPointsStartsOneEnemyPerPoint) {
  LevelSetup level = LevelCatalogue::Fallback(3);
  level.spawnPoints = {{-20, 0, 30}, {20, 0, 30}};
  level.startingEnemies = 5;
  EXPECT_EQ(Build(level).GetComponent<LevelManager>()->AiCars.size(), 2u);
  level.spawnPoints.clear();
  EXPECT_TRUE(Build(level).GetComponent<LevelManager>()->AiCars.empty());
}

}  // namespace
}  // namespace tf
