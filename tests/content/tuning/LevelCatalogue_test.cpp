// The level, tank and enemy tuning files: good lines are read, bad ones are logged and fall back.
#include "content/tuning/LevelCatalogue.h"

#include <gtest/gtest.h>

#include "content/tuning/EnemyTuning.h"
#include "content/tuning/TankRecords.h"
#include "platform/engine.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

class BattleDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
};

TEST_F(BattleDataTest, ShippedFilesGiveEveryLevelAndTankWithoutComplaint) {
  auto levels = LevelCatalogue::Load();
  auto tanks = TankRecords::Load();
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
  EXPECT_EQ(levels[1].spawnPoints.size(), 2u);
  EXPECT_TRUE(levels[1].blocks.empty());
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
  auto tanks = TankRecords::EveryNumber(
      TankRecords::Parse("# comment\n"
                         "name=A price=0 health=30 reload=0 recoil=900 hull=1,1 color=0.1,0.2,0.3\n"
                         "name=B health=-5 hull=3,1.2,99 topSpeed=14 junk\n",
                         "test-tanks"),
      "test-tanks");
  ASSERT_EQ(tanks.size(), 15u);
  EXPECT_FLOAT_EQ(tanks[0].health, 30);
  EXPECT_FLOAT_EQ(tanks[0].reloadTime, TankRecords::Fallback(1).reloadTime);  // 0 would fire every frame
  EXPECT_FLOAT_EQ(tanks[0].recoilForce, 900);
  EXPECT_FLOAT_EQ(tanks[0].color.b, 0.3f);
  EXPECT_FLOAT_EQ(tanks[1].health, TankRecords::Fallback(2).health);
  EXPECT_EQ(tanks[1].hullSize, TankRecords::Fallback(2).hullSize);
  EXPECT_FLOAT_EQ(tanks[1].maxSpeed, 14);
  EXPECT_EQ(tanks[14].name, "Tank 15");
  EXPECT_TRUE(Log::Contains("2 tanks given"));
}

TEST_F(BattleDataTest, TimeLimitsAndRocketsComeFromTheLevelLine) {
  struct Case {
    const char* line;
    int minutes, seconds, rockets;
    const char* logged;  // null: read without complaint
  };
  const LevelSetup plain = LevelCatalogue::Fallback(1);
  const Case cases[] = {
      {"level 1 minutes=1 seconds=20 rockets=3", 1, 20, 3, nullptr},
      {"level 1 minutes=0 seconds=45 rockets=0", 0, 45, 0, nullptr},
      {"level 1 minutes=3", 3, plain.timeSeconds, plain.startingRockets, nullptr},
      // no time at all would fail the level at its first frame
      {"level 1 minutes=0 seconds=0", plain.timeMinutes, plain.timeSeconds, plain.startingRockets, "is not a time"},
      {"level 1 minutes=1 seconds=75", plain.timeMinutes, plain.timeSeconds, plain.startingRockets, "is not a time"},
      {"level 1 minutes=-1 rockets=-2", plain.timeMinutes, plain.timeSeconds, plain.startingRockets, "below 0"},
      {"level 1 rockets=many", plain.timeMinutes, plain.timeSeconds, plain.startingRockets, "is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Log::Clear();
    LevelSetup level = LevelCatalogue::Parse(c.line, "test-levels")[0];
    EXPECT_EQ(level.timeMinutes, c.minutes);
    EXPECT_EQ(level.timeSeconds, c.seconds);
    EXPECT_EQ(level.startingRockets, c.rockets);
    if (c.logged != nullptr) {
      EXPECT_TRUE(Log::Contains(c.logged));
    }
  }
}

TEST_F(BattleDataTest, ShippedLevelsKeepTheirTimeLimitsAndRockets) {
  auto levels = LevelCatalogue::Load();
  ASSERT_EQ(levels.size(), 20u);
  EXPECT_EQ(levels[0].timeMinutes, 1);
  EXPECT_EQ(levels[0].timeSeconds, 20);
  EXPECT_EQ(levels[0].startingRockets, 3);
  EXPECT_EQ(levels[10].timeSeconds, 45);
  EXPECT_EQ(levels[10].startingRockets, 9);
  EXPECT_EQ(levels[19].timeMinutes, 1);
  EXPECT_EQ(levels[19].startingRockets, 8);
}

TEST_F(BattleDataTest, EnemyTuningReadsItsValuesAndKeepsPlainOnesForBadOnes) {
  EnemyTuning shipped = EnemyTuning::Load();
  EXPECT_FLOAT_EQ(shipped.mass, 1500);
  EXPECT_FLOAT_EQ(shipped.turretTurnRate, 2.5f);
  EXPECT_FLOAT_EQ(shipped.rocketSpeed, 30);
  for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;

  EnemyTuning read = EnemyTuning::Parse("# enemies\nmass=900 turretTurn=4 rocketSpeed=55\n", "test-enemies");
  EXPECT_FLOAT_EQ(read.mass, 900);
  EXPECT_FLOAT_EQ(read.turretTurnRate, 4);
  EXPECT_FLOAT_EQ(read.rocketSpeed, 55);

  EnemyTuning bad = EnemyTuning::Parse("mass=0 turretTurn=fast rocketSpeed=-3\n", "test-enemies");
  EXPECT_FLOAT_EQ(bad.mass, EnemyTuning{}.mass);  // a massless tank would fly off at the first hit
  EXPECT_FLOAT_EQ(bad.turretTurnRate, EnemyTuning{}.turretTurnRate);
  EXPECT_FLOAT_EQ(bad.rocketSpeed, EnemyTuning{}.rocketSpeed);
  EXPECT_TRUE(Log::Contains("mass out of range"));
  EXPECT_TRUE(Log::Contains("turretTurn=fast is not a number"));

  Log::Clear();
  EXPECT_FLOAT_EQ(EnemyTuning::Parse("", "test-enemies").mass, EnemyTuning{}.mass);
  EXPECT_TRUE(Log::Contains("no enemy tuning given"));
}

}  // namespace
}  // namespace tf
