// The level and tank tuning files: good lines are read, bad ones are logged and fall back.
#include <gtest/gtest.h>

#include "game/battle/LevelCatalogue.h"
#include "game/battle/TankModels.h"
#include "platform/engine.h"

namespace tf {
namespace {

// Runs the level and tank loaders on the shipped files and on short faulty texts, then checks the
// parsed entries and the log. Whatever the text holds, 20 levels and 15 tanks are expected back,
// with fallback values where the input is bad or absent. The log is read through static calls, so
// SetUp resets the process state before each test.
class BattleDataTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::ResetProcessState(); }
};

TEST_F(BattleDataTest, ShippedFilesGiveEveryLevelAndTankWithoutComplaint) {
  auto levels = LevelCatalogue::Load();
  auto tanks = TankModels::Load();
  ASSERT_EQ(levels.size(), 20u);
  ASSERT_EQ(tanks.size(), 15u);
  for (const LevelSetup& level : levels) {
    EXPECT_GE(level.enemyBlastTarget, 1);
    EXPECT_FALSE(level.spawnPoints.empty());
  }
  for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(BattleDataTest, BadLevelLinesAndValuesFallBackWithALogLine) {
  auto levels = LevelCatalogue::Parse(
      "level 2 score=300 target=0 enemies=4 spawns=1,2;oops;3,4 blocks=1,2,3\n"
      "garbage here\n"
      "level 44 score=1\n"
      "level 3 score=abc target=7\n",
      "test-levels");
  ASSERT_EQ(levels.size(), 20u);
  EXPECT_EQ(levels[1].levelScore, 300);
  EXPECT_EQ(levels[1].enemyBlastTarget, 3);  // a target of 0 would win at once
  EXPECT_EQ(levels[1].startingEnemies, 4);
  // The entry "oops" is dropped and its neighbours 1,2 and 3,4 stay, which leaves two points.
  EXPECT_EQ(levels[1].spawnPoints.size(), 2u);
  EXPECT_TRUE(levels[1].blocks.empty());
  // One bad value does not cost the whole line: the score falls back to 100 while the target of 7
  // beside it is kept.
  EXPECT_EQ(levels[2].levelScore, 100);
  EXPECT_EQ(levels[2].enemyBlastTarget, 7);
  EXPECT_EQ(levels[0].number, 1);  // missing: plain arena
  EXPECT_FALSE(levels[0].spawnPoints.empty());
  EXPECT_TRUE(Log::Contains("test-levels line 2"));
  EXPECT_TRUE(Log::Contains("test-levels line 3"));
  EXPECT_TRUE(Log::Contains("score=abc is not a number"));
  EXPECT_TRUE(Log::Contains("level 1 missing"));
}

TEST_F(BattleDataTest, BadTankValuesKeepPlainOnesAndMissingTanksAreFilledIn) {
  auto tanks = TankModels::Parse(
      "# comment\n"
      "name=A health=30 reload=0 recoil=900 hull=1,1 color=0.1,0.2,0.3\n"
      "name=B health=-5 hull=3,1.2,99 topSpeed=14 junk\n",
      "test-tanks");
  ASSERT_EQ(tanks.size(), 15u);
  // The list counts from 0 but Fallback takes tank numbers from 1, so tanks[1] is compared with
  // Fallback(2).
  EXPECT_FLOAT_EQ(tanks[0].health, 30);
  EXPECT_FLOAT_EQ(tanks[0].reloadTime, TankModels::Fallback(1).reloadTime);  // 0 would fire every frame
  EXPECT_FLOAT_EQ(tanks[0].recoilForce, 900);
  EXPECT_FLOAT_EQ(tanks[0].color.b, 0.3f);
  EXPECT_FLOAT_EQ(tanks[1].health, TankModels::Fallback(2).health);
  // The hull is refused as a whole for its third number, while topSpeed later on the same line is
  // still read.
  EXPECT_EQ(tanks[1].hullSize, TankModels::Fallback(2).hullSize);
  EXPECT_FLOAT_EQ(tanks[1].maxSpeed, 14);
  EXPECT_EQ(tanks[14].name, "Tank 15");
  EXPECT_TRUE(Log::Contains("2 tanks given"));
}

}  // namespace
}  // namespace tf
